/*
 * Checks how a VelloxCommonInfo splits one typed path and a file count into a directory and a list
 * of file names. A table of cases runs through one parameterised body, which sets the path and
 * compares both getters with the row. The separate tests cover joining the parts again, the
 * independence of returned lists, and reuse after clearing.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "settings/Velloxinfo.h"

namespace padmill {
namespace {

using Names = std::vector<std::string>;

struct NamingCase {
    // Ends up in the test's name, so it has to be unique in the table and made of letters, digits
    // and underscores.
    const char* name;
    std::string path;
    int32_t count;
    std::string directory;
    Names fileNames;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case.
void PrintTo(const NamingCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(OutputNamingTest, SplitsThePathIntoDirectoryAndIndexedNames) {
    const NamingCase& c = GetParam();
    VelloxCommonInfo info;
    info.SetOutputPath(c.path, c.count);
    EXPECT_EQ(info.GetOutputDirectory(), c.directory);
    EXPECT_EQ(info.GetOutputFileNames(), c.fileNames);
}

// The index goes in front of the file name's last dot, and only for counts above one:
// archive.tar.gz with 2 gives archive.tar[0].gz and archive.tar[1].gz. A path ending in the
// separator yields one empty name for a count of 1, whereas a count of 0 yields an empty list but
// keeps the directory.
INSTANTIATE_TEST_SUITE_P(
    Paths, OutputNamingTest,
    ::testing::Values(
        NamingCase{"OneFileKeepsItsName", "/work/test.txt", 1, "/work/", {"test.txt"}},
        NamingCase{
            "ThreeFiles", "/work/test.txt", 3, "/work/", {"test[0].txt", "test[1].txt", "test[2].txt"}},
        NamingCase{"TenFiles",
                   "/work/test.txt",
                   10,
                   "/work/",
                   {"test[0].txt", "test[1].txt", "test[2].txt", "test[3].txt", "test[4].txt", "test[5].txt",
                    "test[6].txt", "test[7].txt", "test[8].txt", "test[9].txt"}},
        NamingCase{"NoDirectory", "test.txt", 2, "", {"test[0].txt", "test[1].txt"}},
        NamingCase{"EndsInSeparatorOneFile", "/work/", 1, "/work/", {""}},
        NamingCase{"EndsInSeparatorTwoFiles", "/work/", 2, "/work/", {"[0]", "[1]"}},
        NamingCase{
            "OnlyTheLastDotCounts", "archive.tar.gz", 2, "", {"archive.tar[0].gz", "archive.tar[1].gz"}},
        NamingCase{"NoDot", "README", 2, "", {"README[0]", "README[1]"}},
        NamingCase{"OneFileNoDotNoIndex", "README", 1, "", {"README"}},
        NamingCase{"LeadingDot", ".profile", 2, "", {"[0].profile", "[1].profile"}},
        NamingCase{"TrailingDot", "name.", 2, "", {"name[0].", "name[1]."}},
        NamingCase{"DotOnlyInTheDirectory", "/my.dir/README", 2, "/my.dir/", {"README[0]", "README[1]"}},
        NamingCase{"DoubleSeparatorKept", "/a//b.txt", 1, "/a//", {"b.txt"}},
        NamingCase{"LeadingDoubleSeparatorKept", "//srv/b.txt", 1, "//srv/", {"b.txt"}},
        NamingCase{"MultiByteNameUntouched", "/work/表.txt", 2, "/work/", {"表[0].txt", "表[1].txt"}},
        NamingCase{"CountZeroAddsNoName", "/work/test.txt", 0, "/work/", {}}),
    [](const auto& info) { return info.param.name; });

TEST(OutputNamingTest, NamesJoinedToTheDirectoryGiveBackTheTypedPath) {
    VelloxCommonInfo info;
    const std::string path = "/work/a b/表.dat";
    info.SetOutputPath(path, 1);
    EXPECT_EQ(info.GetOutputDirectory() + info.GetOutputFileNames()[0], path);
}

TEST(OutputNamingTest, GettersReturnIndependentCopies) {
    VelloxCommonInfo info;
    info.SetOutputPath("/work/test.txt", 2);
    Names first = info.GetOutputFileNames();
    const Names second = info.GetOutputFileNames();
    first[0] = "changed";
    first.push_back("more");
    // The extra parentheses stop the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(second, (Names{"test[0].txt", "test[1].txt"}));
    EXPECT_EQ(info.GetOutputFileNames(), second);
}

TEST(OutputNamingTest, ClearEmptiesBothAndTheNextPathStartsAfresh) {
    VelloxCommonInfo info;
    info.SetOutputPath("/work/test.txt", 3);
    info.ClearOutputFileNames();
    EXPECT_EQ(info.GetOutputDirectory(), "");
    EXPECT_TRUE(info.GetOutputFileNames().empty());
    // Asks for fewer files than before, so a leftover name would make the list too long.
    info.SetOutputPath("/other/x.bin", 2);
    EXPECT_EQ(info.GetOutputDirectory(), "/other/");
    EXPECT_EQ(info.GetOutputFileNames(), (Names{"x[0].bin", "x[1].bin"}));
}

}  // namespace
}  // namespace padmill
