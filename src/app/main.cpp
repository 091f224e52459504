#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    auto parsed = app::ParseOptions(argc, argv);
    if (parsed.exitStatus) return *parsed.exitStatus;
    // The window comes first and shows at once; the profile, the phrases and the home screen load after.
    std::unique_ptr<render::Window> window;
    if (!parsed.options.headless) {
        window = render::Window::Open(app::WindowOptionsFor(parsed.options));
        if (!window) return 1;
    }
    app::App application(std::move(parsed.options));
    return application.Run(std::move(window));
}
