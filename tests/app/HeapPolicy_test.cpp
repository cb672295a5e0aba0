// When the program starts itself again for a huge-page heap, and with what.
#include "app/HeapPolicy.h"

#include <gtest/gtest.h>

TEST(HeapPolicy, RestartsOnlyWhereHugePagesHelpAndNothingIsDecided)
{
    const std::string madvise = "always defer defer+madvise [madvise] never\n";
    const std::string always = "[always] madvise never\n";
    const std::string never = "always madvise [never]\n";
    struct Case
    {
        const char* current;
        std::string system;
        std::optional<std::string> expected;
    } cases[] = {
        {nullptr, madvise, "glibc.malloc.hugetlb=1"},
        {nullptr, always, "glibc.malloc.hugetlb=1"},
        {"", madvise, "glibc.malloc.hugetlb=1"},
        // The user's own tunables are kept.
        {"glibc.malloc.check=3", madvise, "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        // Set already: by the first start, or by the user either way.
        {"glibc.malloc.hugetlb=1", madvise, std::nullopt},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=0", madvise, std::nullopt},
        // No huge pages on offer, or no such setting at all.
        {nullptr, never, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HugePageTunables(c.current, c.system), c.expected)
            << (c.current ? c.current : "(unset)") << " / " << c.system;
}
