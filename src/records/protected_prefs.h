#pragma once
// The protected store: the platform store with an optional cipher around each value. The game's counters
// and the wallet switch the cipher on for exactly one call (ScopedCipher); every other caller relies on it
// being off, when a protected call stores exactly what the plain store would. Key hashing and the XOR
// scramble are part of the store's format but this game leaves them off.
//
// Cipher: password = hex MD5 of (stored key + decimal salt); PBKDF2-HMAC-SHA1, 1000 iterations, over the
// password with a 13-byte derivation salt gives 32 key bytes then 16 IV bytes; AES-256-CBC with PKCS#7
// over the value's UTF-16LE text; the ciphertext is kept as Base64 in a platform string. Both salts are
// settings ("store.salt", "store.derivationSalt" as 26 hex digits) with compiled-in defaults; values
// written under one choice cannot be read under another.
//
// A value that cannot be decoded (not Base64, not whole blocks, bad padding, not a number) reads as the
// caller's default. Main thread only; the mode switch is process-wide and not re-entrant.
#include <cstdint>
#include <string>
#include <string_view>

namespace quiz {

class CProtectedPrefs {
  public:
    static void useRijndael(bool on);
    static void useXor(bool on);
    // The game never switches key hashing on; it exists so the stored form stays readable if it ever is.
    static void useHashKey(bool on);
    static void setSalt(int salt);
    static bool rijndaelEnabled();
    // While locked, enciphered writes are refused with one error line: the profile holds values written
    // under other salts, and writing under these would bury them.
    static void lockEncipheredWrites(bool locked);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float fallback = 0);
    static void SetLong(std::string_view key, std::int64_t value);
    static std::int64_t GetLong(std::string_view key, std::int64_t fallback = 0);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool fallback);
    // Doubles are kept plainly under the plain key (never hashed, never enciphered).
    static void SetDouble(std::string_view key, double value);
    static double GetDouble(std::string_view key, double fallback = 0);

    // hex MD5 of the UTF-8 bytes, 32 lower-case digits.
    static std::string hashSum(std::string_view text);

    // Forgets the caches and the salts read from the settings, and switches every option off: tests, and
    // after the settings change.
    static void ResetCaches();
};

// Switches the cipher on for its lifetime, so it is off again on every way out of a protected call. It
// puts back what it found: the store may run a waiting change (with its own ScopedCipher) in the middle
// of another protected call.
class ScopedCipher {
  public:
    ScopedCipher() : previous_(CProtectedPrefs::rijndaelEnabled()) { CProtectedPrefs::useRijndael(true); }
    ~ScopedCipher() { CProtectedPrefs::useRijndael(previous_); }
    ScopedCipher(const ScopedCipher&) = delete;
    ScopedCipher& operator=(const ScopedCipher&) = delete;

  private:
    bool previous_;
};

// Shortest texts that read back to the same value, in any C locale.
std::string FloatText(float value);
std::string DoubleText(double value);

}  // namespace quiz
