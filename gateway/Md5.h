// The MD5 message digest (RFC 1321) and the digest of a whole file held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Incremental MD5. Never fails; Final leaves the object ready for a new message.
class CMd5 {
public:
    CMd5();
    virtual ~CMd5();

    // Starts a new message: the initial state, no bytes counted.
    void Init();
    // Adds length bytes of the message; a null pointer with length 0 is allowed.
    void Update(const std::uint8_t* data, std::uint32_t length);
    // Adds bytes of any length (Update in 32-bit steps).
    void Update(const void* data, std::size_t length);
    // Writes the 16-byte digest (low byte of A first) and starts a new message.
    void Final(std::uint8_t digest[16]);

private:
    // Runs the four rounds over the given number of consecutive 64-byte blocks.
    void Transform(const std::uint8_t* blocks, std::size_t count);
    static void Encode(std::uint8_t* out, const std::uint32_t* in, std::size_t words);
    static void Decode(std::uint32_t* out, const std::uint8_t* in, std::size_t words);

    std::uint32_t m_state[4];
    std::uint32_t m_count[2];  // bits processed, low word first
    std::uint8_t m_buffer[64];  // bytes of the incomplete block
    std::uint8_t m_padding[64];
};

// The whole content of one file with its MD5 digest.
// Invariant: Length() == Buffer().size(); the digest is all zero until bytes have been digested.
class CFileDigest {
public:
    CFileDigest();
    virtual ~CFileDigest();

    // Reads the whole file and digests it. False when the file cannot be opened, is 4 GiB or
    // larger, cannot be held in memory or cannot be read to its end (short read); then no bytes
    // are held and the digest keeps the value it had. An empty file gives true with no bytes and
    // the digest unchanged (all zero on a fresh object).
    bool LoadFile(const std::string& path);
    // Digests the bytes into the digest field; false (digest unchanged) for no data or length 0.
    bool ComputeDigest(const std::uint8_t* data, std::uint32_t length);
    // Holds length zero bytes and clears the digest; false when the memory cannot be had.
    bool AllocBuffer(std::uint32_t length);
    // Releases the bytes (length 0); the digest keeps its value.
    void FreeBuffer();

    const std::uint8_t* Buffer() const { return m_buffer.data(); }
    // For filling the bytes of AllocBuffer; ComputeDigest then digests them.
    std::uint8_t* Buffer() { return m_buffer.data(); }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(m_buffer.size()); }
    const std::uint8_t* Digest() const { return m_digest; }

private:
    std::vector<std::uint8_t> m_buffer;
    std::uint8_t m_digest[16];
};
