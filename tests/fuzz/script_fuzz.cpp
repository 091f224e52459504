// The headless script reader, on a small screen of a panel, a button, a text and an image: any text runs
// to its end, a quit or one error line, and nothing it says can run for long.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "app/script.h"
#include "engine/engine.h"
#include "fuzz_support.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InstallQuietLog();
    engine::Engine engine;
    platform::ManualClock clock(1000);
    app::HeadlessDriver driver(engine, &clock);
    auto& panel = engine.root().AddChild("panel");
    panel.SetSize({800, 800});
    panel.Add<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& ok = panel.AddChild("okButton");
    ok.SetSize({300, 100});
    ok.Add<engine::Image>("button_gold");
    int clicks = 0;
    ok.Add<engine::Button>().AddListener([&clicks, &engine] {
        if (++clicks == 3) engine.Quit();
    });
    ok.AddChild("label").Add<engine::Text>("Say hi");
    panel.AddChild("ring").Add<engine::Image>().SetFillMethod(engine::FillMethod::Radial);

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    app::ScriptContext context;
    context.maxWaitSeconds = 2;
    int status = app::RunScript(in, out, err, driver, context);
    FUZZ_CHECK(status == 0 || status == 1);
    std::string errors = err.str();
    FUZZ_CHECK((status == 1) == !errors.empty());
    if (status == 1) FUZZ_CHECK(errors.find('\n') == errors.size() - 1);
    FUZZ_CHECK(engine.time() <= 2.0 * static_cast<double>(size) + 1e-6);
    return 0;
}
