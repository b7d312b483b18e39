// The one SHA-256, which both the drawings' golden digests and the host's ETags and script hashes rest on,
// against known answers (FIPS 180-4's examples, the lengths around the padding boundary, a million bytes).
#include <gtest/gtest.h>

#include <string>

#include "ostmere/sha256.hpp"

namespace {

struct Case {
  std::string input;
  const char* hex;
};

std::string as(std::size_t n) { return std::string(n, 'a'); }

}  // namespace

TEST(Sha256, KnownAnswers) {
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Two blocks: 56 bytes leave no room for the length in the first.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopq"
       "rstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {as(55), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {as(56), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {as(63), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {as(64), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {as(65), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {as(1000), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
      {as(1'000'000), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ostmere::sha256Hex(c.input), c.hex) << c.input.size() << " bytes";
    // The bytes are the hex read back: the host's ETags take their first half, the script hashes all 32.
    const ostmere::Sha256Digest digest = ostmere::sha256(c.input);
    for (std::size_t i = 0; i < digest.size(); ++i)
      ASSERT_EQ(digest[i], std::stoi(std::string(c.hex + 2 * i, 2), nullptr, 16))
          << c.input.size() << " bytes, byte " << i;
  }
}
