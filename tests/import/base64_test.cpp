// The pixel data decoder against libsodium's strict decoder (the standard
// alphabet, padding required, blanks ignored): the same texts are accepted
// and give the same bytes.
#include "import/CBase64.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <optional>
#include <random>
#include <string>

namespace
{

// What the reference decoder makes of a text: nullopt when it refuses it.
std::optional<std::string> Reference(const std::string& text)
{
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), " \t\r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::optional<std::string> Ours(const std::string& text)
{
    std::string out;
    if (!CBase64::Decode(text, out))
        return std::nullopt;
    return out;
}

} // namespace

TEST(Base64, PaddingBlanksAndStrayCharactersAsTheStrictDecoder)
{
    struct Case
    {
        std::string text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDRA==", "ABCD"},
        {"+/+/", "\xFB\xFF\xBF"},
        {" Q U\nJ D\r\n\t", "ABC"}, // blanks anywhere
        {"QQ= =", "A"},             // even between the padding
        {"QQ==\n", "A"},
        {std::string("QU\0JD", 5), "ABC"}, // a zero byte counts as a blank there too
        {"QQ", std::nullopt},              // padding missing
        {"QQ=", std::nullopt},
        {"QQ===", std::nullopt},
        {"QUJD=", std::nullopt},
        {"Q", std::nullopt},    // six bits left over
        {"QR==", std::nullopt}, // leftover bits not zero
        {"QUI==", std::nullopt},
        {"QU*D", std::nullopt},
        {"QQ==QQ==", std::nullopt}, // two texts run together
        {"QQ==x", std::nullopt},
        {"-_-_", std::nullopt}, // the URL alphabet
        {"@@@", std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Ours(c.text), c.bytes) << c.text;
        EXPECT_EQ(Reference(c.text), c.bytes) << c.text; // the table itself is right
    }
}

TEST(Base64, AgreesWithTheStrictDecoderOnEncodedAndDamagedTexts)
{
    std::mt19937 random(24);
    const std::string damage = "AZaz09+/= \n\r\t*-_";
    for (int round = 0; round < 4000; ++round)
    {
        std::string bytes(random() % 40, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
                         '\0');
        sodium_bin2base64(text.data(), text.size(), reinterpret_cast<unsigned char*>(bytes.data()),
                          bytes.size(), sodium_base64_VARIANT_ORIGINAL);
        text.pop_back();
        // Half the texts are damaged: characters replaced, put in or taken out.
        if (round % 2 == 1)
            for (int edits = 1 + random() % 3; edits > 0; --edits)
            {
                size_t at = text.empty() ? 0 : random() % text.size();
                char c = damage[random() % damage.size()];
                switch (random() % 3)
                {
                case 0:
                    if (!text.empty())
                        text[at] = c;
                    break;
                case 1:
                    text.insert(at, 1, c);
                    break;
                default:
                    if (!text.empty())
                        text.erase(at, 1);
                }
            }
        const std::optional<std::string> expected = Reference(text);
        ASSERT_EQ(Ours(text), expected) << text;
        if (round % 2 == 0)
            ASSERT_EQ(expected, bytes);
    }
}
