/*
 * Turns keyed values into what the platform store holds and back, passing them through up to three
 * optional stages. A call first maps its key to the stored key, then scrambles the value if the
 * XOR option is on, then enciphers it if the cipher option is on; the getters undo these steps in
 * reverse order. The options, salts, cached operands and ciphers live in one process-wide state,
 * so a value reads back only under the options and salts it was written with. Floats and longs
 * travel as text through the string calls and bools through the integer calls, while doubles go
 * straight to the store.
 */
#include "records/protected_prefs.h"

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/crypto.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "records/utf16.h"

namespace quiz {
namespace {

constexpr int kDefaultSalt = 795580977;
constexpr std::string_view kDefaultDerivationSalt = "8e3b1f6a9c0d47e2b5a16c3f90";
constexpr int kIterations = 1000;

// Everything here outlives the call that filled it. The hash and operand caches are indexed by the
// caller's key, not the stored one, and an operand keeps the salt it was computed with until
// ResetCaches.
struct State {
    std::map<std::string, std::string, std::less<>> keyHashs;
    std::map<std::string, std::int32_t, std::less<>> xorOperands;
    int salt = kDefaultSalt;
    bool saltLoaded = false;
    std::string derivationSalt;
    bool _useRijndael = false;
    bool _useHashKey = false;
    bool _useXor = false;
    bool writesLocked = false;
    bool lockReported = false;
    // Password → cipher with its key and IV set; deriving one costs the 1000 iterations.
    std::map<std::string, std::unique_ptr<platform::BlockCipher>, std::less<>> ciphers;
};

// A function-local static is built on first use, so callers in other files' static initialisers
// still find it ready.
State& S() {
    static State state;
    return state;
}

// Accepts a number only if it fills the entire text: "12" parses, while "12a", " 12", "+12", an
// empty text and a value out of range for T all give nullopt.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

template <class T>
std::string DecimalText(T value) {
    // The longest results are a 64-bit integer (20 characters) and a shortest-form double (24), so
    // 64 is ample and the error code needs no check.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int Salt() {
    State& s = S();
    if (!s.saltLoaded) {
        // Marked before parsing, so a bad setting is reported once and not on every call.
        s.saltLoaded = true;
        std::string text =
            platform::Setting("store.salt", "QUIZLADDER_STORE_SALT", DecimalText(kDefaultSalt));
        // "2147483648" is one past the int range, so it fails here and takes the built-in salt.
        if (auto value = ParseWhole<int>(text)) {
            s.salt = *value;
        } else {
            platform::LogError(
                "setting store.salt is not a 32-bit decimal integer; the built-in salt is used");
            s.salt = kDefaultSalt;
        }
    }
    return s.salt;
}

// Turns each pair of digits into one byte, so "8e3b" gives 0x8e, 0x3b. An odd length or a non-hex
// character gives nullopt; an empty text gives an empty string, which the caller's length check
// turns down.
std::optional<std::string> HexBytes(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // Base 16 from_chars takes no prefix or sign, so two whole digits give 0..255.
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc{} || end != hex.data() + i + 2) return std::nullopt;
        out.push_back(static_cast<char>(value));
    }
    return out;
}

const std::string& DerivationSalt() {
    State& s = S();
    // Empty means not read yet. Both branches below leave 13 bytes, so the setting is read, and a
    // bad one reported, once until ResetCaches.
    if (s.derivationSalt.empty()) {
        std::string text = platform::Setting("store.derivationSalt", "QUIZLADDER_STORE_DERIVATION_SALT",
                                             kDefaultDerivationSalt);
        auto bytes = HexBytes(text);
        if (!bytes || bytes->size() != 13) {
            platform::LogError(
                "setting store.derivationSalt is not 26 hex digits; the built-in salt is used");
            bytes = HexBytes(kDefaultDerivationSalt);
        }
        s.derivationSalt = *bytes;
    }
    return s.derivationSalt;
}

// Gives the name under which the store keeps the value: the key itself, or its cached hash when
// hashing is on. Switching the option therefore makes entries saved under the other form look
// absent.
std::string hashedKey(std::string_view key) {
    State& s = S();
    if (!s._useHashKey) return std::string(key);
    if (auto it = s.keyHashs.find(key); it != s.keyHashs.end()) return it->second;
    std::string hashed = CProtectedPrefs::hashSum(key);
    s.keyHashs.emplace(std::string(key), hashed);
    return hashed;
}

// Wrap-around arithmetic on 32 bits, in unsigned so it is defined.
std::uint32_t computeXorOperand(std::string_view key, std::string_view storedKey) {
    State& s = S();
    if (auto it = s.xorOperands.find(key); it != s.xorOperands.end())
        return static_cast<std::uint32_t>(it->second);
    std::uint32_t x = static_cast<std::uint32_t>(Salt());
    // Adds each UTF-16 unit of the stored key to the salt. With the default salt and the unhashed
    // key "coin" the sum is 795580977 + 99 + 111 + 105 + 110 = 795581402.
    for (char16_t unit : ToUtf16(storedKey)) x += unit;
    s.xorOperands.emplace(std::string(key), static_cast<std::int32_t>(x));
    return x;
}

// Keeps a bit only where it and the bit below it are both set: 6 (binary 110) gives 4, and 7 gives
// 6.
std::uint32_t computePlusOperand(std::uint32_t x) {
    return x & (x << 1);
}

platform::BlockCipher* CipherFor(std::string_view storedKey, platform::Crypto& crypto) {
    // The salt is part of the password, so after a salt change the lookup misses and a new cipher
    // is derived instead of reusing the old one.
    std::string password = CProtectedPrefs::hashSum(std::string(storedKey) + DecimalText(Salt()));
    State& s = S();
    if (auto it = s.ciphers.find(password); it != s.ciphers.end()) return it->second.get();
    std::string derived = crypto.Pbkdf2HmacSha1(password, DerivationSalt(), kIterations, 48);
    if (derived.size() != 48) return nullptr;
    auto cipher =
        crypto.Aes256Cbc(std::string_view(derived).substr(0, 32), std::string_view(derived).substr(32, 16));
    // Taken before the move below. The map owns the cipher, and the pointer stays good as later
    // entries are added, until ResetCaches destroys it.
    auto* raw = cipher.get();
    s.ciphers.emplace(std::move(password), std::move(cipher));
    return raw;
}

std::optional<std::string> encrypt(std::string_view storedKey, std::u16string_view text) {
    platform::Crypto* crypto = platform::Cryptography();
    if (crypto == nullptr) return std::nullopt;
    platform::BlockCipher* cipher = CipherFor(storedKey, *crypto);
    if (cipher == nullptr) return std::nullopt;
    std::string sealed = cipher->Encrypt(Utf16LeBytes(text));
    // Padding makes even an empty text encipher to a whole block, so an empty result can only mean
    // failure.
    if (sealed.empty()) return std::nullopt;
    return crypto->Base64Encode(sealed);
}

std::optional<std::u16string> decrypt(std::string_view storedKey) {
    platform::Crypto* crypto = platform::Cryptography();
    if (crypto == nullptr) return std::nullopt;
    auto sealed = crypto->Base64Decode(platform::PrefsStore().GetString(storedKey, ""));
    if (!sealed) return std::nullopt;
    platform::BlockCipher* cipher = CipherFor(storedKey, *crypto);
    if (cipher == nullptr) return std::nullopt;
    auto plain = cipher->Decrypt(*sealed);
    // UTF-16 takes two bytes per unit, so an odd length cannot be text that encrypt sealed.
    if (!plain || plain->size() % 2 != 0) return std::nullopt;
    return FromUtf16LeBytes(*plain);
}

void DroppedWrite(std::string_view key) {
    platform::LogError("protected store: cannot encipher the value of " + std::string(key) + "; not written");
}

// Tells the caller to give up an enciphered write. Only the first refusal after
// lockEncipheredWrites is logged, which keeps a locked session from flooding the log.
bool WriteLocked(std::string_view key) {
    State& s = S();
    if (!s.writesLocked) return false;
    if (!s.lockReported) {
        s.lockReported = true;
        platform::LogError("protected store: the profile holds values written with other salts; " +
                           std::string(key) + " and every other enciphered value are left as they are");
    }
    return true;
}

}  // namespace

void CProtectedPrefs::useRijndael(bool on) {
    S()._useRijndael = on;
}
void CProtectedPrefs::useXor(bool on) {
    S()._useXor = on;
}
void CProtectedPrefs::useHashKey(bool on) {
    S()._useHashKey = on;
}
// Marking the salt as loaded keeps Salt() from replacing it with the setting on first use.
void CProtectedPrefs::setSalt(int salt) {
    S().salt = salt;
    S().saltLoaded = true;
}
bool CProtectedPrefs::rijndaelEnabled() {
    return S()._useRijndael;
}
void CProtectedPrefs::lockEncipheredWrites(bool locked) {
    S().writesLocked = locked;
    S().lockReported = false;
}

// Tests presence only: a stored value that cannot be decoded still counts as present.
bool CProtectedPrefs::HasKey(std::string_view key) {
    return platform::PrefsStore().HasKey(hashedKey(key));
}
void CProtectedPrefs::DeleteKey(std::string_view key) {
    platform::PrefsStore().DeleteKey(hashedKey(key));
}
// Clears the entire platform store, including plain settings that never passed through this class.
void CProtectedPrefs::DeleteAll() {
    platform::PrefsStore().DeleteAll();
}
void CProtectedPrefs::Save() {
    platform::PrefsStore().Save();
}

void CProtectedPrefs::SetInt(std::string_view key, int value) {
    State& s = S();
    std::string k = hashedKey(key);
    auto v = static_cast<std::uint32_t>(value);
    if (s._useXor) {
        std::uint32_t x = computeXorOperand(key, k);
        // Add, then XOR; GetInt must undo them in the opposite order. With x = 6 and so a plus
        // operand of 4, the value 5 becomes (5 + 4) ^ 6 = 15, and reading gives (6 ^ 15) - 4 = 5.
        v = (v + computePlusOperand(x)) ^ x;
    }
    if (s._useRijndael) {
        // Checked only with the cipher on, so plain writes go through while the lock is set.
        if (WriteLocked(key)) return;
        // The number is enciphered as signed decimal text, the form GetInt parses back to 32 bits.
        auto sealed = encrypt(k, ToUtf16(DecimalText(static_cast<std::int32_t>(v))));
        // Returning before the store is touched leaves the earlier value in place.
        if (!sealed) return DroppedWrite(key);
        platform::PrefsStore().SetString(k, *sealed);
    } else {
        platform::PrefsStore().SetInt(k, static_cast<std::int32_t>(v));
    }
}

int CProtectedPrefs::GetInt(std::string_view key, int fallback) {
    State& s = S();
    std::string k = hashedKey(key);
    auto& store = platform::PrefsStore();
    // Enciphered, an absent key reads like an undecodable one (the default), so one store read does;
    // plainly, a value of another type reads as 0 rather than as the default.
    if (!s._useRijndael && !store.HasKey(k)) return fallback;
    std::uint32_t v = 0;
    if (s._useRijndael) {
        auto text = decrypt(k);
        if (!text) return fallback;
        auto parsed = ParseWhole<std::int32_t>(FromUtf16(*text));
        if (!parsed) return fallback;
        v = static_cast<std::uint32_t>(*parsed);
    } else {
        v = static_cast<std::uint32_t>(store.GetInt(k, 0));
    }
    if (s._useXor) {
        std::uint32_t x = computeXorOperand(key, k);
        v = (x ^ v) - computePlusOperand(x);
    }
    return static_cast<std::int32_t>(v);
}

void CProtectedPrefs::SetString(std::string_view key, std::string_view value) {
    State& s = S();
    std::string k = hashedKey(key);
    std::u16string text = ToUtf16(value);
    if (s._useXor) {
        std::uint32_t x = computeXorOperand(key, k);
        std::uint32_t plus = computePlusOperand(x);
        // Scrambles each 16-bit unit separately, keeping the low 16 bits. Addition, subtraction
        // and XOR carry nothing downwards, so those bits alone are enough for GetString to reverse
        // it: with x = 6, 'A' (65) becomes 69 ^ 6 = 67, and 67 ^ 6 - 4 is 65 again.
        for (char16_t& c : text) c = static_cast<char16_t>(((c + plus) ^ x) & 0xFFFF);
    }
    if (s._useRijndael) {
        if (WriteLocked(key)) return;
        auto sealed = encrypt(k, text);
        if (!sealed) return DroppedWrite(key);
        platform::PrefsStore().SetString(k, *sealed);
    } else {
        platform::PrefsStore().SetString(k, FromUtf16(text));
    }
}

std::string CProtectedPrefs::GetString(std::string_view key, std::string_view fallback) {
    State& s = S();
    std::string k = hashedKey(key);
    auto& store = platform::PrefsStore();
    if (!s._useRijndael && !store.HasKey(k)) return std::string(fallback);
    std::u16string text;
    if (s._useRijndael) {
        auto plain = decrypt(k);
        if (!plain) return std::string(fallback);
        text = std::move(*plain);
    } else {
        text = ToUtf16(store.GetString(k, ""));
    }
    if (s._useXor) {
        std::uint32_t x = computeXorOperand(key, k);
        std::uint32_t plus = computePlusOperand(x);
        for (char16_t& c : text) c = static_cast<char16_t>(((x ^ c) - plus) & 0xFFFF);
    }
    return FromUtf16(text);
}

void CProtectedPrefs::SetFloat(std::string_view key, float value) {
    SetString(key, FloatText(value));
}

float CProtectedPrefs::GetFloat(std::string_view key, float fallback) {
    // The fallback serves twice: as text when GetString finds nothing readable, and directly when
    // the text found is not a number.
    return ParseWhole<float>(GetString(key, FloatText(fallback))).value_or(fallback);
}

void CProtectedPrefs::SetLong(std::string_view key, std::int64_t value) {
    SetString(key, DecimalText(value));
}

std::int64_t CProtectedPrefs::GetLong(std::string_view key, std::int64_t fallback) {
    return ParseWhole<std::int64_t>(GetString(key, DecimalText(fallback))).value_or(fallback);
}

void CProtectedPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool CProtectedPrefs::GetBool(std::string_view key, bool fallback) {
    // Only 1 reads as true. A key that is present but undecodable gives false and not the
    // fallback, because GetInt then returns its own default of 0.
    return HasKey(key) ? GetInt(key) == 1 : fallback;
}

void CProtectedPrefs::SetDouble(std::string_view key, double value) {
    platform::PrefsStore().SetString(key, DoubleText(value));
}

double CProtectedPrefs::GetDouble(std::string_view key, double fallback) {
    std::string text = platform::PrefsStore().GetString(key, DoubleText(fallback));
    // An empty stored text counts as 0, while other text that is not a number gives the fallback.
    if (text.empty()) return 0;
    return ParseWhole<double>(text).value_or(fallback);
}

std::string CProtectedPrefs::hashSum(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    platform::Crypto* crypto = platform::Cryptography();
    std::string digest = crypto != nullptr ? crypto->Md5(text) : std::string();
    std::string out;
    for (char byte : digest) {
        // Where char is signed, a byte of 0x80 or more would be negative and index outside kHex;
        // the cast keeps both halves within 0 to 15.
        auto b = static_cast<unsigned char>(byte);
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

void CProtectedPrefs::ResetCaches() {
    // Also lifts the write lock and destroys the cached ciphers, so no pointer from CipherFor may
    // be held across this call.
    S() = State{};
}

std::string FloatText(float value) {
    // Formatted as a float and not widened first: 0.1f gives "0.1", where the same value as a
    // double would give "0.10000000149011612".
    return DecimalText(value);
}
std::string DoubleText(double value) {
    return DecimalText(value);
}

}  // namespace quiz
