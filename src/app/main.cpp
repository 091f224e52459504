#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    auto parsed = app::ParseOptions(argc, argv);
    if (parsed.exitStatus) return *parsed.exitStatus;
    app::App application(std::move(parsed.options));
    return application.Run();
}
