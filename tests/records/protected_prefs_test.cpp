/*
 * Checks two sides of the protected preferences: the exact text they leave in the underlying
 * store, and the value read back from it. A test builds a support::ProfileHarness first, writes
 * through CProtectedPrefs or Prefs, then looks at the raw result through profile.store(), which
 * bypasses the protection. Direct CProtectedPrefs calls encipher while a ScopedCipher is alive,
 * whereas the Prefs game counters switch the cipher on and off themselves. The cipher, scramble
 * and key-hash switches, the derived ciphers and platform::Services() are state shared by the
 * whole process, so the order of harness, switches and cache resets matters.
 */
#include "records/protected_prefs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include "platform/crypto.h"
#include "records/prefs.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

// Expected stored texts computed outside this code, with the salts of support::ProfileHarness
// (salt 123456789, derivation salt 00 01 … 0c):
//   pw=$(python3 -c "import hashlib;print(hashlib.md5(b'num_games123456789').hexdigest())")
//   dk=$(python3 -c "import hashlib as h;print(h.pbkdf2_hmac('sha1',b'$pw',bytes(range(13)),1000,48).hex())")
//   printf 7 | iconv -t UTF-16LE | openssl enc -aes-256-cbc -K ${dk:0:64} -iv ${dk:64:32} -base64 -A
struct KnownAnswer {
    // The key is part of the input, not just a name: the password is hashed from key and salt, so
    // the same plain text under another key has another stored text.
    const char* key;
    const char* plain;
    const char* stored;
};

class CipherKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {
  protected:
    // The framework builds a new fixture for each vector, so no vector sees what another one
    // stored.
    support::ProfileHarness profile;
};

TEST_P(CipherKnownAnswer, StoresTheBase64OfTheAesOfTheUtf16Text) {
    const auto& vector = GetParam();
    {
        // The inner scope ends before the raw look at the store, so the comparison below is made
        // with the cipher off.
        ScopedCipher cipher;
        CProtectedPrefs::SetString(vector.key, vector.plain);
    }
    EXPECT_EQ(profile.store().GetString(vector.key, ""), vector.stored);
    ScopedCipher cipher;
    EXPECT_EQ(CProtectedPrefs::GetString(vector.key), vector.plain);
}

// The stored length follows from the text: "2.5" is 6 bytes in UTF-16LE, padded to 16, which makes
// 24 Base64 characters; the 13 UTF-16 units of the last text are 26 bytes, padded to 32, which
// makes 44.
INSTANTIATE_TEST_SUITE_P(Vectors, CipherKnownAnswer,
                         ::testing::Values(KnownAnswer{"num_games", "7", "dfzOmGDo0RXF7Zc5FlkF0g=="},
                                           KnownAnswer{"average_questions_reached", "2.5",
                                                       "xEx4FvUnq71ZAxIcatbLtA=="},
                                           // Beyond ASCII and longer than a block: UTF-16LE, two blocks.
                                           KnownAnswer{"probe_text", "héllo wörld ☃",
                                                       "Y19alXUWMnbSnarEn0U7NXnpIXi7fveDyNIJKT5WP84="}));

TEST(ProtectedPrefs, AnEncipheredIntIsOneBlockOfBase64UnderThePlainKey) {
    support::ProfileHarness profile;
    // No ScopedCipher is needed here: the setter enciphers by itself, and the text matches the
    // known answer for "num_games" above.
    Prefs::SetNumGames(7);
    EXPECT_EQ(profile.store().GetString("num_games", ""), "dfzOmGDo0RXF7Zc5FlkF0g==");
    EXPECT_EQ(profile.store().GetString("num_games", "").size(), 24u);
    EXPECT_EQ(Prefs::NumGames(), 7);
    // Neither the setter nor the getter leaves the cipher on, so later direct calls store plain
    // values.
    EXPECT_FALSE(CProtectedPrefs::rijndaelEnabled());
    Prefs::SetNumGames(std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::NumGames(), std::numeric_limits<int>::min());
}

TEST(ProtectedPrefs, WithTheCipherOffItStoresWhatThePlainStoreWould) {
    support::ProfileHarness profile;
    CProtectedPrefs::SetBool("music_enabled", false);
    // A bool is kept as an int. The default of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(profile.store().GetInt("music_enabled", -1), 0);
    EXPECT_FALSE(CProtectedPrefs::GetBool("music_enabled", true));
    EXPECT_TRUE(CProtectedPrefs::GetBool("sound_enabled", true));
    // Being nonzero is not enough to read as true: a stored 2 gives false even though the caller's
    // default is true.
    profile.store().SetInt("music_enabled", 2);
    EXPECT_FALSE(CProtectedPrefs::GetBool("music_enabled", true));
    CProtectedPrefs::SetInt("bet_index", 3);
    EXPECT_EQ(profile.store().GetInt("bet_index", -1), 3);
    // Reading an absent key gives the default and creates nothing.
    EXPECT_EQ(CProtectedPrefs::GetInt("num_games"), 0);
    EXPECT_FALSE(profile.store().HasKey("num_games"));
}

TEST(ProtectedPrefs, AValueThatCannotBeDecodedReadsAsTheDefaultAndTheCipherIsOffAfterwards) {
    support::ProfileHarness profile;
    {
        ScopedCipher cipher;
        // This text enciphers and decodes correctly but is no number, so the reads at the end of
        // the test fail at parsing, not at decoding.
        CProtectedPrefs::SetString("not_a_number", "abc");
        CProtectedPrefs::SetInt("elsewhere", 123);
    }
    // Another key's ciphertext decodes under the wrong password: bad padding or nonsense.
    std::string foreign = profile.store().GetString("elsewhere", "");
    // The cases fail at different stages: characters outside the Base64 alphabet, then "QUJD",
    // which decodes to 3 bytes where AES-CBC needs multiples of 16, then a whole block made under
    // another key's password.
    const std::pair<const char*, std::string> stored[] = {
        {"not base64", "not base64!!"},
        {"not whole blocks", "QUJD"},
        {"other key's text", foreign},
        {"empty", ""},
    };
    for (const auto& [what, text] : stored) {
        SCOPED_TRACE(what);
        profile.store().SetString("num_wins", text);
        EXPECT_EQ(Prefs::NumWins(), 0);
        // A failed decode must still switch the cipher off, or the next direct write would be
        // enciphered unexpectedly.
        EXPECT_FALSE(CProtectedPrefs::rijndaelEnabled());
    }
    ScopedCipher cipher;
    EXPECT_EQ(CProtectedPrefs::GetInt("not_a_number", 11), 11);
    // The platform store holds an int here while the enciphered read expects text, so the caller's
    // 11 comes back, not 5.
    profile.store().SetInt("plain_int", 5);
    EXPECT_EQ(CProtectedPrefs::GetInt("plain_int", 11), 11);
    EXPECT_EQ(CProtectedPrefs::GetFloat("not_a_number", 1.5f), 1.5f);
}

// Sets the C locale for one test and puts the old one back, however the test ends.
class ScopedCLocale {
  public:
    explicit ScopedCLocale(const char* name) {
        // With a null name setlocale only reports the current locale. Its buffer may be
        // overwritten by the next call, so the name is copied into a string before the locale is
        // changed.
        const char* previous = std::setlocale(LC_ALL, nullptr);
        previous_ = previous != nullptr ? previous : "C";
        // A failed call returns null and leaves the locale as it was, so the destructor's restore
        // is harmless then too.
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    // A copy would restore the old locale a second time, possibly in the middle of another test.
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;
    bool ok() const { return ok_; }

  private:
    std::string previous_;
    bool ok_ = false;
};

TEST(ProtectedPrefs, NumbersReadBackExactlyWhateverTheCLocale) {
    support::ProfileHarness profile;
    // A locale with a decimal comma; the texts must not depend on it. tools/install-deps.sh makes it.
    ScopedCLocale comma("de_DE.UTF-8");
    if (!comma.ok())
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (tools/install-deps.sh makes it)";
    // Makes sure the comma is really in force; otherwise the checks below could pass without
    // testing anything.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    CProtectedPrefs::SetFloat("f", 0.1f);
    CProtectedPrefs::SetDouble("d", 1.0 / 3.0);
    CProtectedPrefs::SetLong("l", std::numeric_limits<std::int64_t>::min());
    {
        ScopedCipher cipher;
        CProtectedPrefs::SetFloat("fc", 16.0f / 3.0f);
    }
    // The text has the fewest digits that give the same float back, so 0.1f is "0.1" and not
    // "0.100000001".
    EXPECT_EQ(profile.store().GetString("f", ""), "0.1");
    EXPECT_EQ(profile.store().GetString("d", ""), "0.3333333333333333");
    // Compared for exact equality, with no tolerance: one lost digit in the stored text would fail
    // here.
    EXPECT_EQ(CProtectedPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(CProtectedPrefs::GetDouble("d"), 1.0 / 3.0);
    EXPECT_EQ(CProtectedPrefs::GetLong("l"), std::numeric_limits<std::int64_t>::min());
    ScopedCipher cipher;
    EXPECT_EQ(CProtectedPrefs::GetFloat("fc"), 16.0f / 3.0f);
}

TEST(ProtectedPrefs, AnActionClockNeverSetOrSetEmptyReadsAsZero) {
    support::ProfileHarness profile;
    EXPECT_EQ(CProtectedPrefs::GetDouble("show_ads_time"), 0);
    profile.store().SetString("show_ads_time", "");
    EXPECT_EQ(CProtectedPrefs::GetDouble("show_ads_time", 9), 0);
    EXPECT_EQ(CProtectedPrefs::GetDouble("absent_time", 2.5), 2.5);
}

// The options this game leaves off still keep their stored form readable.
struct Options {
    bool cipher, xorScramble, hashKey;
};

class ProtectedOptions : public ::testing::TestWithParam<Options> {
  protected:
    void SetUp() override {
        // The harness member is constructed before SetUp runs, so the switches are set on a
        // profile that is already in place.
        CProtectedPrefs::useRijndael(GetParam().cipher);
        CProtectedPrefs::useXor(GetParam().xorScramble);
        CProtectedPrefs::useHashKey(GetParam().hashKey);
    }
    support::ProfileHarness profile;
};

TEST_P(ProtectedOptions, ValuesRoundTripUnderTheStoredKey) {
    // Mixes characters of two, three and four UTF-8 bytes; the last kind takes a surrogate pair in
    // UTF-16.
    const std::string text = "Zoë ☃ 𝄞 end";
    // The default of 99 is none of the values written, so a read that fell back to it would be
    // noticed.
    for (int value : {0, 7, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        CProtectedPrefs::SetInt("counter", value);
        EXPECT_EQ(CProtectedPrefs::GetInt("counter", 99), value);
    }
    CProtectedPrefs::SetString("text", text);
    EXPECT_EQ(CProtectedPrefs::GetString("text"), text);

    // The hashed name is the MD5 of the bare key, without the salt that goes into the cipher's
    // password.
    std::string storedKey = GetParam().hashKey ? CProtectedPrefs::hashSum("counter") : "counter";
    EXPECT_TRUE(profile.store().HasKey(storedKey));
    EXPECT_EQ(profile.store().HasKey("counter"), !GetParam().hashKey);
    // Among the modes below this holds for the first one alone, whose keys are not hashed, so
    // "text" can be looked up under its own name. The default equals the last int written, so a
    // missing int would fail as well.
    if (GetParam().xorScramble && !GetParam().cipher) {
        // Scrambled in place: the platform int is not the last value written, nor the text the text.
        EXPECT_NE(profile.store().GetInt(storedKey, std::numeric_limits<int>::min()),
                  std::numeric_limits<int>::min());
        EXPECT_NE(profile.store().GetString("text", ""), text);
    }
    EXPECT_TRUE(CProtectedPrefs::HasKey("counter"));
    CProtectedPrefs::DeleteKey("counter");
    EXPECT_FALSE(CProtectedPrefs::HasKey("counter"));
}

INSTANTIATE_TEST_SUITE_P(Modes, ProtectedOptions,
                         ::testing::Values(Options{false, true, false}, Options{true, true, false},
                                           Options{false, false, true}, Options{true, true, true}),
                         [](const auto& info) {
                             // Builds a distinct name for each mode, as the framework requires:
                             // the first becomes PlainXor, the last CipherXorHashedKey.
                             return std::string(info.param.cipher ? "Cipher" : "Plain") +
                                    (info.param.xorScramble ? "Xor" : "") +
                                    (info.param.hashKey ? "HashedKey" : "");
                         });

TEST(ProtectedPrefs, HashSumIsLowerCaseHexMd5) {
    support::ProfileHarness profile;
    EXPECT_EQ(CProtectedPrefs::hashSum(""), "d41d8cd98f00b204e9800998ecf8427e");
    // The input is a key followed by the harness salt, which is how the password of "num_games" is
    // formed.
    EXPECT_EQ(CProtectedPrefs::hashSum("num_games123456789"), "8845bfba095d0cc68aec8d28e9f41176");
}

// Counts key derivations, passing everything else to the real primitives.
struct CountingCrypto final : platform::Crypto {
    // Holds the replaced implementation alive once the service slot points to the counter.
    std::shared_ptr<platform::Crypto> real;
    int derivations = 0;
    std::string Md5(std::string_view b) override { return real->Md5(b); }
    std::string Pbkdf2HmacSha1(std::string_view p, std::string_view s, int i, std::size_t n) override {
        ++derivations;
        return real->Pbkdf2HmacSha1(p, s, i, n);
    }
    std::unique_ptr<platform::BlockCipher> Aes256Cbc(std::string_view k, std::string_view iv) override {
        return real->Aes256Cbc(k, iv);
    }
    std::string Base64Encode(std::string_view b) override { return real->Base64Encode(b); }
    std::optional<std::string> Base64Decode(std::string_view t) override { return real->Base64Decode(t); }
};

TEST(ProtectedPrefs, DerivesEachKeysCipherOnceAndReusesIt) {
    support::ProfileHarness profile;
    auto counting = std::make_shared<CountingCrypto>();
    counting->real = platform::Services().crypto;
    platform::Services().crypto = counting;
    // Five writes and five reads use the cipher ten times, yet the count below is one.
    for (int i = 0; i < 5; ++i) {
        Prefs::SetNumGames(i);
        EXPECT_EQ(Prefs::NumGames(), i);
    }
    EXPECT_EQ(counting->derivations, 1);
    // Another key means another password, so exactly one more derivation is due.
    Prefs::SetNumQuestions(1);
    EXPECT_EQ(counting->derivations, 2);
}

TEST(ProtectedPrefs, SaltsComeFromTheSettingsAndABadOneFallsBackWithAnErrorLine) {
    support::ProfileHarness profile;
    Prefs::SetNumGames(7);
    std::string underTestSalts = profile.store().GetString("num_games", "");

    profile.settings->Set("store.salt", "not a number");
    profile.settings->Set("store.derivationSalt", "0001");
    // Without this the cipher derived for the first write would be reused and the new settings
    // would have no effect.
    CProtectedPrefs::ResetCaches();
    Prefs::SetNumGames(7);
    EXPECT_NE(profile.store().GetString("num_games", ""), underTestSalts);
    EXPECT_EQ(Prefs::NumGames(), 7);
    // One line for each bad setting, although both a write and a read have used the fallback salts
    // since.
    EXPECT_EQ(profile.log->Errors().size(), 2u);

    // Values written under one choice of salts cannot be read under another.
    profile.settings->Set("store.salt", std::to_string(support::kTestSalt));
    profile.settings->Set("store.derivationSalt", support::kTestDerivationSalt);
    CProtectedPrefs::ResetCaches();
    EXPECT_EQ(Prefs::NumGames(), 0);
}

}  // namespace
}  // namespace quiz
