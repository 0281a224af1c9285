#include "seal.h"

#include "user_folders.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tracora {
namespace {

constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr const char* kKeyFileName = "/seal.key";
static_assert(kNonceBytes + kTagBytes == kSealOverheadBytes);

struct Key {
    unsigned char bytes[kKeyBytes] = {};
    ~Key() { wipeMemory(bytes, sizeof bytes); }
};

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool readExactly(int fd, unsigned char* out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t got = read(fd, out + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool writeExactly(int fd, const unsigned char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t put = write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

enum class KeyRead { ok, missing, refused };

// A key someone else could read, or a link planted in its place, is refused
// rather than used.
KeyRead readKey(const std::string& path, Key& key)
{
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? KeyRead::missing : KeyRead::refused;
    struct stat info {};
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()
        || (info.st_mode & 077) != 0 || info.st_size != static_cast<off_t>(kKeyBytes))
        return KeyRead::refused;
    return readExactly(fd.get(), key.bytes, kKeyBytes) ? KeyRead::ok : KeyRead::refused;
}

// Writes a fresh key under a temporary name and links it into place, so a
// reader never sees a half-written key and two first uses at once agree on
// one key: the loser of the race reads the winner's.
bool createKey(const std::string& folder, const std::string& path, Key& key)
{
    std::string temporary = folder + "/.seal.key.XXXXXX";
    int raw = mkostemp(temporary.data(), O_CLOEXEC);
    if (raw < 0)
        return false;
    FileDescriptor fd(raw);
    Key fresh;
    crypto_aead_xchacha20poly1305_ietf_keygen(fresh.bytes);
    bool written = fchmod(fd.get(), 0600) == 0 && writeExactly(fd.get(), fresh.bytes, kKeyBytes)
        && fsync(fd.get()) == 0;
    bool linked = written && link(temporary.c_str(), path.c_str()) == 0;
    unlink(temporary.c_str());
    if (!written)
        return false;
    if (!linked)
        return readKey(path, key) == KeyRead::ok;
    std::copy(std::begin(fresh.bytes), std::end(fresh.bytes), key.bytes);
    return true;
}

bool loadKey(bool createWhenMissing, Key& key)
{
    auto folder = createWhenMissing ? tracoraDataFolder() : userDataHome();
    if (!folder)
        return false;
    if (!createWhenMissing)
        *folder += "/Tracora";
    std::string path = *folder + kKeyFileName;
    KeyRead state = readKey(path, key);
    if (state == KeyRead::missing && createWhenMissing)
        return createKey(*folder, path, key);
    return state == KeyRead::ok;
}

} // namespace

std::optional<std::string> sealKeyPath()
{
    auto home = userDataHome();
    if (!home)
        return std::nullopt;
    return *home + "/Tracora" + kKeyFileName;
}

std::optional<std::vector<unsigned char>> sealBytes(const void* data, std::size_t size,
                                                    std::string_view entropy)
{
    if (!sodiumReady() || (data == nullptr && size > 0))
        return std::nullopt;
    Key key;
    if (!loadKey(true, key))
        return std::nullopt;
    std::vector<unsigned char> sealed(kNonceBytes + size + kTagBytes);
    randombytes_buf(sealed.data(), kNonceBytes);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + kNonceBytes, &sealedSize, static_cast<const unsigned char*>(data), size,
        reinterpret_cast<const unsigned char*>(entropy.data()), entropy.size(), nullptr,
        sealed.data(), key.bytes);
    sealed.resize(kNonceBytes + static_cast<size_t>(sealedSize));
    return sealed;
}

std::optional<SecretBytes> openSealedBytes(const void* data, std::size_t size,
                                           std::string_view entropy)
{
    if (!sodiumReady() || data == nullptr || size < kNonceBytes + kTagBytes)
        return std::nullopt;
    Key key;
    if (!loadKey(false, key))
        return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(data);
    SecretBytes opened(size - kNonceBytes - kTagBytes);
    unsigned long long openedSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            opened.data(), &openedSize, nullptr, bytes + kNonceBytes, size - kNonceBytes,
            reinterpret_cast<const unsigned char*>(entropy.data()), entropy.size(), bytes,
            key.bytes)
        != 0)
        return std::nullopt;
    opened.resize(static_cast<size_t>(openedSize));
    return opened;
}

} // namespace tracora
