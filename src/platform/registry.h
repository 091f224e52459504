#pragma once
// The live implementations of the platform interfaces. The game reaches the outside world only through
// these; the app installs the desktop implementations, each test installs fresh fakes.
#include <memory>

namespace platform {

class Log;
class Resources;
class Clock;
class Environment;
class Random;
class Settings;
class Localization;
class Analytics;
class Http;
class Store;
class Crypto;
class Leaderboard;
class Shell;
class Audio;
class SpeechPlugin;
class Notifications;
class Purchases;

struct Registry {
    std::shared_ptr<Log> log;
    std::shared_ptr<Resources> resources;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Environment> environment;
    std::shared_ptr<Random> random;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Localization> localization;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<Http> http;
    std::shared_ptr<Store> store;
    std::shared_ptr<Crypto> crypto;
    std::shared_ptr<Leaderboard> leaderboard;
    std::shared_ptr<Shell> shell;
    std::shared_ptr<Audio> audio;
    // The host's voice; none: the play screen hides its voice button.
    std::shared_ptr<SpeechPlugin> speech;
    std::shared_ptr<Notifications> notifications;
    std::shared_ptr<Purchases> purchases;
};

// The process-wide registry. Members left empty fall back to harmless defaults where a header says so.
Registry& Services();

// Drops every installed implementation (tests call this between cases).
void ResetServices();

}  // namespace platform
