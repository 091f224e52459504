/*
 * Fills the voice dialog with the voices the engine offers for the current language, and decides
 * whether the host can speak. LoadVoices first checks that the engine is ready and knows the
 * language, then picks entries either from the game's own catalogue or by name prefix, builds the
 * buttons and sizes the panel. It remembers the engine's state as it goes, and Changed compares
 * that with the present one to tell whether a reload is due. The widget pointers may be null;
 * MissingWidgets lists those that are.
 */
#include "voice/voice_catalogue.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/trim.h"
#include "records/prefs.h"
#include "ui/phrases.h"

namespace quiz {
namespace {

// Accepts null, so that LoadVoices can run with widgets left unset.
void SetActive(engine::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

void SetHeight(engine::Node* node, float height) {
    if (node != nullptr) node->SetSize({node->size().x, height});
}

int CurrentLanguageIndex() {
    // The clamp keeps the index valid for the per-language arrays; a negative stored index counts
    // as 0.
    return std::clamp(Prefs::LanguageIndex(), 0, VoiceData::kLanguages - 1);
}

}  // namespace

// `count` must be at least 1, since there is one spacing fewer than entries. Three entries of 110
// with spacing 16 need 330 + 32 = 362, cut to the list's maximum if that is smaller. The frame
// adds a fixed margin and has its own minimum.
VoiceCatalogue::PanelSize VoiceCatalogue::SizePanel(float entry, float spacing, int count) {
    float list =
        std::min(entry * static_cast<float>(count) + spacing * static_cast<float>(count - 1), kMaxListHeight);
    return {list, std::max(list + kFrameAroundList, kMinFrameHeight)};
}

void VoiceCatalogue::LoadVoices() {
    // Cleared first, so that every early return below leaves the host silent. Only the last line
    // sets it again.
    speech_.canSpeak = false;
    speech_.initStatus = speech_.GetInitStatus();
    // Language index 0 gets no voice choice, even when the engine is ready.
    if (speech_.initStatus != 0 || CurrentLanguageIndex() == 0) {
        SetActive(voiceIcon, false);
        return;
    }
    // Ready now, after a build that found the engine not ready.
    SetActive(voiceIcon, true);

    hasVoiceLanguage = speech_.HasVoiceLanguage();
    SetActive(voiceScrollRect != nullptr ? &voiceScrollRect->node() : nullptr, hasVoiceLanguage);
    // The list and the install button are opposites: one is shown exactly when the other is
    // hidden.
    SetActive(installLangBtnSetting, hasVoiceLanguage == false);
    if (!hasVoiceLanguage) {
        ShowInstallHints();
        SetHeight(frameSelectVoice, kInstallFrameHeight);
        return;
    }

    SetActive(installLangMsg1, false);
    SetActive(installLangMsg2, false);
    if (voiceScrollRect != nullptr) voiceScrollRect->scrollEnabled = true;
    // The unsplit string is kept because Changed compares its length.
    allVoiceNames = speech_.GetVoiceNames();
    std::vector<std::string> installed = SplitNonEmpty(allVoiceNames, '|');
    ClearList();

    std::vector<Entry> entries;
    if (speech_.IsUsingGoogleTTS()) {
        entries = GoogleEntries(installed);
        // The engine knows the language, but none of the catalogue's voices is installed. The list
        // shown above is hidden again and the second hint takes its place.
        if (entries.empty()) {
            SetActive(voiceScrollRect != nullptr ? &voiceScrollRect->node() : nullptr, false);
            SetActive(installLangMsg1, false);
            SetActive(installLangMsg2, true);
            return;
        }
    } else {
        entries = PrefixEntries(installed);
        // No voice of the language: the list stays empty, the stored voice and the panel as they were.
        if (entries.empty()) return;
    }
    // A stored voice that is still installed is kept; otherwise the first entry takes over. This
    // has to precede the buttons, which colour themselves by the stored name as they are added.
    if (!SpeechBridge::HasVoice(installed, Prefs::VoiceName())) Prefs::SetVoiceName(entries.front().realName);

    if (voiceScrollRect != nullptr && voiceScrollRect->content != nullptr) {
        engine::Vec2 size = entryTemplate != nullptr ? entryTemplate->size() : engine::Vec2{600, 120};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            VoiceButton& button = AddVoiceButton(*voiceScrollRect->content, "voiceButton" + std::to_string(i),
                                                 size, entries[i].realName, entries[i].label);
            // The callback is looked up at click time, so `onVoiceChosen` may be set after the
            // list is built. The lambda holds `this`, so the catalogue must outlive the buttons.
            button.onChosen = [this] {
                if (onVoiceChosen) onVoiceChosen();
            };
        }
        voiceScrollRect->Layout();
    }

    float entryHeight = entryTemplate != nullptr ? entryTemplate->size().y : 0;
    float spacing = voiceScrollRect != nullptr ? voiceScrollRect->spacing : 0;
    PanelSize size = SizePanel(entryHeight, spacing, static_cast<int>(entries.size()));
    SetHeight(frameSelectVoice, size.frame);
    SetHeight(voiceScrollRect != nullptr ? &voiceScrollRect->node() : nullptr, size.list);

    // Reached only with at least one entry and a stored voice name.
    speech_.canSpeak = true;
}

void VoiceCatalogue::ShowInstallHints() {
    // Exactly one hint shows. The first is for a Google engine that is installed but not the
    // default; the second covers both a missing one and one already in use.
    bool googleNotDefault = speech_.HasGoogleTTS() && !speech_.IsUsingGoogleTTS();
    SetActive(installLangMsg1, googleNotDefault);
    SetActive(installLangMsg2, !googleNotDefault);
}

void VoiceCatalogue::ClearList() {
    if (voiceScrollRect == nullptr || voiceScrollRect->content == nullptr) return;
    // Entries passes over children that are being destroyed, so old buttons still in the content
    // are not returned beside new ones.
    for (const auto& child : voiceScrollRect->content->children()) child->Destroy();
}

std::vector<VoiceCatalogue::Entry> VoiceCatalogue::GoogleEntries(
    const std::vector<std::string>& installed) const {
    std::vector<Entry> entries;
    int male = 0;
    int female = 0;
    const std::string& catalogue = languageVoices[static_cast<std::size_t>(CurrentLanguageIndex())];
    // A line reads name, bar, gender, with an optional further bar and text that is ignored:
    // "vi-VN-a|m|x" gives the name "vi-VN-a" and the gender "m".
    for (const std::string& raw : SplitNonEmpty(catalogue, '\n')) {
        std::string_view line = platform::Trim(raw);
        if (line.empty()) continue;
        std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            // Without a gender the line cannot be labelled.
            platform::LogError("voice: catalogue line without a gender: " + std::string(line));
            continue;
        }
        std::string_view name = line.substr(0, bar);
        std::string_view rest = line.substr(bar + 1);
        std::string_view gender = rest.substr(0, rest.find('|'));
        // Checked before the counters move, so the numbers run without holes over the installed
        // voices, in catalogue order.
        if (!SpeechBridge::HasVoice(installed, name)) continue;
        // Any gender other than "m" is labelled and counted as female.
        std::string label = gender == "m" ? Translate("MaleVoice") + " " + std::to_string(++male)
                                          : Translate("FemaleVoice") + " " + std::to_string(++female);
        entries.push_back({std::move(label), std::string(name)});
    }
    return entries;
}

std::vector<VoiceCatalogue::Entry> VoiceCatalogue::PrefixEntries(const std::vector<std::string>& installed) {
    const std::string& codes = speech_.languageCodes[static_cast<std::size_t>(CurrentLanguageIndex())];
    // The part before the first slash, or the whole string if there is none. The added hyphen
    // makes the match end at a whole field: "vi/vie" gives "vi-", which accepts "vi-VN" but not
    // "vie-VN".
    std::string prefix = codes.substr(0, codes.find('/')) + "-";
    std::vector<std::string> voices;
    for (const std::string& name : installed) {
        if (name.compare(0, prefix.size(), prefix) == 0) voices.push_back(name);
    }
    std::vector<Entry> entries;
    if (speech_.IsUsingSamsungTTS()) {
        // Puts male voices first, then female, then the rest. Being stable, the sort keeps the
        // engine's order within each group, and the numbers below follow that order.
        std::stable_sort(voices.begin(), voices.end(), [](const std::string& a, const std::string& b) {
            return SpeechBridge::GetSamsungGender(a) < SpeechBridge::GetSamsungGender(b);
        });
        std::array<int, 3> counters{};
        static constexpr std::array<const char*, 3> kPhrases = {"MaleVoice", "FemaleVoice", "Voice"};
        for (const std::string& name : voices) {
            auto gender = static_cast<std::size_t>(SpeechBridge::GetSamsungGender(name));
            // Each group counts from 1 on its own: two male voices and one female get the numbers
            // 1, 2 and 1.
            entries.push_back({Translate(kPhrases[gender]) + " " + std::to_string(++counters[gender]), name});
        }
    } else {
        // Here the numbers start at 0, and the voices stay in the engine's order.
        for (std::size_t i = 0; i < voices.size(); ++i)
            entries.push_back({"Voice " + std::to_string(i), voices[i]});
    }
    return entries;
}

bool VoiceCatalogue::Changed() {
    // Compares with what LoadVoices last recorded. For the voice names only the length of the
    // joined string is compared.
    return speech_.GetInitStatus() != speech_.initStatus || speech_.HasVoiceLanguage() != hasVoiceLanguage ||
           speech_.GetVoiceNames().size() != allVoiceNames.size();
}

std::vector<VoiceButton*> VoiceCatalogue::Entries() const {
    std::vector<VoiceButton*> entries;
    if (voiceScrollRect == nullptr || voiceScrollRect->content == nullptr) return entries;
    for (const auto& child : voiceScrollRect->content->children()) {
        // The returned pointers are borrowed from the list and hold only until it is next cleared.
        if (child->destroying()) continue;
        if (auto* entry = child->Get<VoiceButton>()) entries.push_back(entry);
    }
    return entries;
}

void VoiceCatalogue::MissingWidgets(std::vector<std::string>& missing) const {
    // Takes `const void*` so that nodes and components alike can be checked.
    auto need = [&](const void* widget, const char* name) {
        if (widget == nullptr) missing.emplace_back(name);
    };
    need(voiceIcon, "voiceIcon");
    need(voiceScrollRect, "voiceScrollRect");
    // The content can be looked at only through an existing list; without one, only the list
    // itself is reported.
    if (voiceScrollRect != nullptr) need(voiceScrollRect->content, "voiceScrollRect content");
    need(entryTemplate, "voice entry template");
    need(frameSelectVoice, "frameSelectVoice");
    need(installLangMsg1, "installLangMsg1");
    need(installLangMsg2, "installLangMsg2");
    need(installLangBtnSetting, "installLangBtnSetting");
}

}  // namespace quiz
