#pragma once
// Base of everything that lives in the tree. Its weak handle tells timed work whether it still lives.
#include <memory>

namespace engine {

class Object {
  public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Expires when this object is destroyed.
    std::weak_ptr<const void> Weak() const { return life_; }

  private:
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

// Every visible change bumps one counter; the renderer redraws only when it moved. Touch() is a change
// whose place is unknown (everything is redrawn); nodes report theirs with MarkChanged (node.h).
void Touch();
std::uint64_t Revision();

}  // namespace engine
