#pragma once
// Lays a row out from the right while the language is written right to left: every node below this
// one stands mirrored across its parent's middle (anchors, pivot and offset), and texts aligned left
// align right and the other way round. Centred texts and the node itself stay. It follows language
// changes; a row built left to right needs nothing else.
#include "engine/behaviour.h"
#include "engine/event.h"

namespace quiz {

class RightToLeftMirror : public engine::Behaviour {
  public:
    void Awake() override;
    void Start() override { Apply(); }
    // Mirrors or unmirrors to match the current language.
    void Apply();
    bool mirrored() const { return mirrored_; }

  private:
    bool mirrored_ = false;
    engine::Connection languageChanged_;
};

}  // namespace quiz
