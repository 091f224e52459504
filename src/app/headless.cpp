/*
 * Drives the engine without a window by choosing the length of each frame itself. Advance passes
 * game time in steps that end at the next due event, and the device clock moves by the same
 * amounts. Input is queued first and then applied by frames of zero length, so a press or typed
 * text costs no game time. Find resolves the names that Click uses, and Dump writes the active
 * tree as text.
 */
#include "app/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/walk.h"

namespace app {

void HeadlessDriver::Advance(double seconds) {
    // A negative time counts as zero.
    double remaining = std::max(0.0, seconds);
    if (engine_.appPaused()) {
        MoveClock(remaining);
        return;
    }
    constexpr double kFrame = 1.0 / 60;
    // The threshold stops rounding leftovers from costing another frame.
    while (remaining > 1e-12) {
        double until = engine_.NextEventTime() - engine_.time();
        // Something is due now (a start hook, a per-frame wait): one ordinary frame.
        double step = until <= 1e-12 ? kFrame : until;
        // The shortest limit wins: with 1 s to run and an event 0.1 s ahead the step is 0.1, and
        // 0.9 s remain for the next round.
        step = std::min({step, remaining, engine::Engine::kMaxFrameSeconds});
        engine_.Step(step);
        MoveClock(step);
        remaining -= step;
        if (engine_.quitRequested() || engine_.appPaused()) {
            // A pause in mid-run hands the rest of the time to the device clock alone; after a
            // quit the rest is dropped.
            if (engine_.appPaused()) MoveClock(remaining);
            return;
        }
    }
}

// For "a/b" each active node named "a" is tried in turn. One without an active "b" below it does
// not end the search, so a later "a" can still match.
engine::Node* HeadlessDriver::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    engine::Node* found = nullptr;
    engine::WalkActive(engine_.root(), [&](engine::Node& node, const engine::Placement&) {
        if (found != nullptr) return false;
        if (node.name() == first) {
            engine::Node* target = rest.empty() ? &node : node.Find(rest);
            if (target != nullptr && target->activeInHierarchy()) {
                found = target;
                return false;
            }
        }
        return true;
    });
    return found;
}

bool HeadlessDriver::Click(std::string_view path, std::string& error) {
    engine::Node* node = Find(path);
    if (node == nullptr) {
        error = "no active node '" + std::string(path) + "'";
        return false;
    }
    // The point is taken once, so the release lands where the press did even if the first frame
    // moves the node.
    engine::Vec2 at = node->ScreenRect().Center();
    engine_.input().QueuePointerDown(at);
    // Press and release each get a frame of their own, so the game sees the button held before it
    // is let go.
    Frame();
    engine_.input().QueuePointerUp(at);
    Frame();
    return true;
}

void HeadlessDriver::Back() {
    engine_.input().QueueBack();
    Frame();
}

void HeadlessDriver::Key(std::string name) {
    engine_.input().QueueKey(std::move(name));
    Frame();
}

void HeadlessDriver::Type(const std::string& text) {
    // As the window sees typing: each key goes down before the text it makes, and a line break is only
    // the Return key. A character off the plain keyboard arrives as text alone, as from an input method.
    auto& input = engine_.input();
    // Gathers the bytes of characters outside plain ASCII, so that a UTF-8 character of several
    // bytes is queued whole. Flushing before each key keeps the order: "aé" gives key a, text a,
    // then text é.
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) input.QueueText(std::move(pending));
        // A moved-from string has no promised content, so it is emptied before reuse.
        pending.clear();
    };
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            flush();
            input.QueueKey("Return");
        } else if (byte >= 0x20 && byte < 0x7F) {
            flush();
            input.QueueKey(c == ' ' ? std::string("Space") : std::string(1, c));
            input.QueueText(std::string(1, c));
        } else {
            pending.push_back(c);
        }
    }
    flush();
    Frame();
}

namespace {
// Escapes quotes, backslashes and line breaks, which keeps a node with several lines of text on
// one line of the dump.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string Hex(engine::Color c) {
    // Clamping keeps each channel to two hex digits; 0.5 becomes 127.5, rounds to 128 and prints
    // as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buffer;
}

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}
}  // namespace

std::string HeadlessDriver::Dump(engine::Node* from) const {
    std::string out;
    engine::Node& start = from != nullptr ? *from : engine_.root();
    int base = -1;
    engine::WalkActive(start, [&](engine::Node& node, const engine::Placement& p) {
        // The first node visited sets the base, so depths count from the starting node: a start at
        // depth 3 prints as 0 and its children as 1.
        if (base < 0) base = p.depth;
        std::string line = std::to_string(p.depth - base) + " " + node.name();
        if (auto* text = node.Get<engine::Text>()) line += " " + Quote(text->text());
        if (auto* button = node.Get<engine::Button>())
            line += button->IsInteractableNow() ? " button on" : " button off";
        if (auto* image = node.Get<engine::Image>()) {
            // The dash holds the place of an empty sprite name, so the colour stays the third word
            // of this part.
            line += " image " + (image->sprite().empty() ? std::string("-") : image->sprite()) + " " +
                    Hex(image->color());
            if (image->fillMethod() != engine::FillMethod::None)
                line += " fill " + Number(image->fillAmount());
        }
        if (auto* group = node.Get<engine::CanvasGroup>()) line += " alpha " + Number(group->alpha());
        out += line;
        out.push_back('\n');
        return true;
    });
    return out;
}

}  // namespace app
