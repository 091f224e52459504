/*
 * Offers the same primitives through OpenSSL's EVP interface. Algorithms are fetched once per
 * process, while contexts belong to the objects and are started afresh for each message. Because a
 * context is changed by use, one cipher object, or Md5 on one crypto object, must not be used from
 * two threads at once. OpenSSL's status is checked at each step, and a failure becomes an empty
 * string or nullopt.
 */
#include "platform/desktop/openssl_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/log.h"

namespace platform::desktop {
namespace {

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

// The implementations are fetched from the provider once; an implicit fetch on every call costs more
// than the cipher work itself for one-block values.
const EVP_CIPHER* Aes256CbcCipher() {
    // The static keeps a failed fetch too: a null here makes every cipher object in the process
    // not ready.
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return cipher;
}

const EVP_MD* Md5Digest() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md;
}

// One context per direction, each keyed once; every message starts again from the stored IV.
class AesCbc final : public BlockCipher {
  public:
    AesCbc(std::string_view key, std::string_view iv) : iv_(iv) {
        std::string k(key);
        // OpenSSL takes the key and IV as bare pointers and reads 32 and 16 bytes, so the lengths
        // are checked before it sees them.
        bool sizes = key.size() == 32 && iv.size() == kBlock && Aes256CbcCipher() != nullptr;
        // The index doubles as OpenSSL's direction flag, 0 for decrypting and 1 for encrypting;
        // Encrypt and Decrypt pick their context by it.
        for (int direction = 0; direction < 2; ++direction) {
            ctx_[direction] = EVP_CIPHER_CTX_new();
            if (!sizes || ctx_[direction] == nullptr ||
                EVP_CipherInit_ex2(ctx_[direction], Aes256CbcCipher(), Bytes(k), Bytes(iv_), direction,
                                   nullptr) != 1) {
                // One failed direction disables both, since Restart tests this single flag.
                ready_ = false;
            }
        }
    }
    ~AesCbc() override {
        // Freeing a null context does nothing, so a constructor that got only one of them needs no
        // special case.
        for (auto* ctx : ctx_) EVP_CIPHER_CTX_free(ctx);
    }
    // A copy would free the same contexts a second time.
    AesCbc(const AesCbc&) = delete;
    AesCbc& operator=(const AesCbc&) = delete;

    std::string Encrypt(std::string_view plain) override {
        // Padding adds 1 to 16 bytes, so one extra block is always enough room.
        std::string out(plain.size() + kBlock, '\0');
        int n = 0;
        int tail = 0;
        EVP_CIPHER_CTX* ctx = ctx_[1];
        if (!Restart(ctx) ||
            EVP_EncryptUpdate(ctx, Bytes(out), &n, Bytes(plain), static_cast<int>(plain.size())) != 1 ||
            EVP_EncryptFinal_ex(ctx, Bytes(out) + n, &tail) != 1) {
            LogError("cipher: encryption failed");
            return {};
        }
        // Update writes the whole blocks and Final the padded last one: 20 bytes give n = 16 and
        // tail = 16, so 32 of the 36 bytes are kept.
        out.resize(static_cast<std::size_t>(n) + static_cast<std::size_t>(tail));
        return out;
    }

    std::optional<std::string> Decrypt(std::string_view cipher) override {
        if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
        std::string out(cipher.size() + kBlock, '\0');
        int n = 0;
        int tail = 0;
        EVP_CIPHER_CTX* ctx = ctx_[0];
        // Update holds the last block back until Final has checked and removed its padding: 32
        // bytes in give n = 16 and a tail of 0 to 15. Bad padding fails in Final and is not
        // logged, unlike a failed encryption.
        if (!Restart(ctx) ||
            EVP_DecryptUpdate(ctx, Bytes(out), &n, Bytes(cipher), static_cast<int>(cipher.size())) != 1 ||
            EVP_DecryptFinal_ex(ctx, Bytes(out) + n, &tail) != 1) {
            return std::nullopt;
        }
        out.resize(static_cast<std::size_t>(n) + static_cast<std::size_t>(tail));
        return out;
    }

  private:
    static constexpr std::size_t kBlock = 16;
    // Keeps the key schedule and sets the IV again.
    bool Restart(EVP_CIPHER_CTX* ctx) {
        // Testing ready_ first keeps a null context from reaching OpenSSL. The -1 leaves the
        // direction as it was set, so both contexts can use this.
        return ready_ && EVP_CipherInit_ex2(ctx, nullptr, nullptr, Bytes(iv_), -1, nullptr) == 1;
    }
    std::string iv_;
    EVP_CIPHER_CTX* ctx_[2] = {};
    bool ready_ = true;
};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Holds the one MD5 context that all Md5 calls of an object reuse, which saves an allocation per
// call. The context may be null; Md5 checks for that.
struct OpenSslCrypto::Digest {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Digest() { EVP_MD_CTX_free(ctx); }
};

namespace {
// Before any other call: OpenSSL's error texts (a few thousand strings, half a megabyte of the window's
// resident memory) are not loaded, as nothing shows them; an error still has its code.
bool Initialised() {
    static const bool done = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr) == 1;
    return done;
}
}  // namespace

// The comma operator finishes Initialised() before the first context is made, which is the order
// the set-up needs. Its result is dropped, so a failed set-up does not stop construction.
OpenSslCrypto::OpenSslCrypto() : md5_((Initialised(), std::make_unique<Digest>())) {}
OpenSslCrypto::~OpenSslCrypto() = default;

std::string OpenSslCrypto::Md5(std::string_view bytes) {
    std::string out(16, '\0');
    unsigned int n = 0;
    // The init call resets the reused context, so nothing remains from an earlier message, even
    // one that failed halfway.
    if (md5_->ctx == nullptr || Md5Digest() == nullptr ||
        EVP_DigestInit_ex2(md5_->ctx, Md5Digest(), nullptr) != 1 ||
        EVP_DigestUpdate(md5_->ctx, bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(md5_->ctx, Bytes(out), &n) != 1 || n != 16) {
        LogError("cipher: MD5 failed");
        return {};
    }
    return out;
}

std::string OpenSslCrypto::Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                          std::size_t length) {
    std::string out(length, '\0');
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), Bytes(salt),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                               Bytes(out)) != 1) {
        LogError("cipher: key derivation failed");
        return {};
    }
    return out;
}

std::unique_ptr<BlockCipher> OpenSslCrypto::Aes256Cbc(std::string_view key, std::string_view iv) {
    // A bad key or IV size still gives an object; its Encrypt then returns an empty string and its
    // Decrypt nullopt.
    return std::make_unique<AesCbc>(key, iv);
}

std::string OpenSslCrypto::Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock also writes an ending NUL, hence the extra byte: 5 input bytes need 8
    // characters plus 1. The count it returns leaves the NUL out, so the resize cuts it off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(Bytes(out), Bytes(bytes), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> OpenSslCrypto::Base64Decode(std::string_view text) {
    // EVP_DecodeBlock skips white space and does not report padding; check the strict form first.
    if (text.size() % 4 != 0) return std::nullopt;
    // The count is needed twice: to end the alphabet check before the padding, and to shorten the
    // result below.
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    for (std::size_t i = 0; i + pad < text.size(); ++i) {
        if (kAlphabet.find(text[i]) == std::string_view::npos) return std::nullopt;
    }
    // Empty text is valid and decodes to nothing; it is answered here, without calling the decoder
    // on an empty buffer.
    if (text.empty()) return std::string{};
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(Bytes(out), Bytes(text), static_cast<int>(text.size()));
    // The decoder counts padding as zero bytes: "TQ==" returns 3, and taking off the pad of 2
    // leaves the single byte "M".
    if (n < 0 || static_cast<std::size_t>(n) < pad) return std::nullopt;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

}  // namespace platform::desktop
