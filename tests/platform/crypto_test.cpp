// The store's primitives against published vectors and the malformed inputs a damaged profile holds.
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/nettle_crypto.h"

namespace {

using platform::desktop::NettleCrypto;

// Reading each byte as unsigned char keeps the table index within 0 to 15; a negative char would
// shift to a negative index. Byte 0xd4 gives digits[13] and digits[4], "d4".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(Crypto, Base64FollowsTheStandardAndRefusesAnythingElse) {
    NettleCrypto crypto;
    // The last entry needs its explicit length of 3, or the trailing zero byte would be lost. Its
    // bits ff fe 00 regroup as 63, 63, 56 and 0, which is "//4A".
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(crypto.Base64Encode(plain), text);
        EXPECT_EQ(crypto.Base64Decode(text), plain) << text;
    }
    // Padding may be neither missing, excessive nor inside the text, and whitespace and the URL
    // alphabet's '-' are refused too. The answer is nullopt, not the part decoded so far.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v\n", "Zm 9", "Zg==Zg==", "Zm9-", "Zm=v"})
        EXPECT_EQ(crypto.Base64Decode(bad), std::nullopt) << bad;
}

TEST(Crypto, DigestAndKeyDerivationMatchTheirPublishedVectors) {
    NettleCrypto crypto;
    EXPECT_EQ(Hex(crypto.Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(crypto.Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // RFC 6070.
    EXPECT_EQ(Hex(crypto.Pbkdf2HmacSha1("password", "salt", 2, 20)),
              "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    // SHA-1 gives 20 bytes a block, so 25 bytes take a second block cut to 5, a path the shorter
    // vector does not reach.
    EXPECT_EQ(Hex(crypto.Pbkdf2HmacSha1("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt",
                                        4096, 25)),
              "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
    EXPECT_EQ(crypto.Pbkdf2HmacSha1("password", "salt", 0, 20), "");
}

TEST(Crypto, AesCbcPadsEveryMessageAndRefusesWrongPaddingOrLength) {
    NettleCrypto crypto;
    const std::string key(32, 'k');
    const std::string iv(16, 'i');
    auto cipher = crypto.Aes256Cbc(key, iv);
    for (std::size_t size : {0, 1, 15, 16, 17, 40}) {
        std::string plain(size, 'p');
        std::string sealed = cipher->Encrypt(plain);
        // Padding adds 1 to 16 bytes, so 15 bytes seal to 16, but 16 seal to 32.
        EXPECT_EQ(sealed.size(), (size / 16 + 1) * 16);
        EXPECT_EQ(cipher->Decrypt(sealed), plain) << "every message starts from the same IV";
    }
    std::string sealed = cipher->Encrypt("sixteen bytes...");
    // The text fills one block exactly. Cut there, the message ends in '.', which is 46 and no
    // valid padding length.
    EXPECT_EQ(cipher->Decrypt(sealed.substr(0, 16)), std::nullopt) << "the last block is all padding";
    EXPECT_EQ(cipher->Decrypt(sealed.substr(1)), std::nullopt);
    EXPECT_EQ(cipher->Decrypt(""), std::nullopt);
    EXPECT_EQ(
        crypto.Aes256Cbc(key, iv)->Decrypt(crypto.Aes256Cbc(std::string(32, 'x'), iv)->Encrypt("hello")),
        std::nullopt)
        << "another key yields bad padding";
    // A key of the wrong length shows up as empty output, which cannot be mistaken for a message:
    // even an empty text seals to 16 bytes.
    EXPECT_EQ(crypto.Aes256Cbc("short", iv)->Encrypt("x"), "");
}

}  // namespace
