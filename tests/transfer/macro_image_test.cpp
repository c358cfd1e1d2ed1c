// Loading a file into the macro image: the layout, the C build, the refusals.
#include <cstring>

#include <wx/filename.h>

#include "controller/macro_load.h"
#include "macro_build/build_folder.h"
#include "link/byte_order.h"
#include "platform/sha256.h"
#include "transfer/image_layout.h"
#include "transfer/image_sha256.h"
#include "transfer/macro_image.h"
#include "transfer_fixture.h"

namespace {

Bytes LoadedImage() { return Bytes(macroImage.bytes.begin(), macroImage.bytes.begin() + macroImageLength); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A C source of the given size whose compressed form has the wanted parity.
Bytes SourceCompressingTo(bool oddLength) {
    for (int lines = 20;; ++lines) {
        std::string text = "#include \"zarvo_macro.h\"\n";
        for (int line = 0; line < lines; ++line) text += "int value" + std::to_string(line * 7919 % 1000) + ";\n";
        const Bytes source = TextBytes(text);
        Bytes compressed;
        EXPECT_TRUE(CompressSource(source.data(), source.size(), compressed));
        if ((compressed.size() % 2 == 1) == oddLength) return source;
    }
}

class MacroImageTest : public TransferTest {
protected:
    // Plays a successful build: writes the compiled image where the build leaves it.
    void BuildsInto(const Bytes& compiled) {
        build = [this, compiled](const wxFileName& source) {
            wxFileName::Mkdir(folder.File("Zarvo/obj"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            WriteFile(BuiltImagePath(source).ToStdString(), compiled);
            return true;
        };
    }

    // Loads with the build stand-in: a failed build gives no image path.
    bool Load(const std::string& path) {
        return LoadMacroInto(window, macroImage, path, [this](const wxFileName& source) {
                   built.push_back(source);
                   if (build && build(source)) return BuiltImage{BuiltImagePath(source), {}};
                   return BuiltImage{{}, Outcome::BuildFailedWith(2, "BUILD FAILED")};
               })
            .Done();
    }

    std::function<bool(const wxFileName&)> build;  // false: the build failed
    std::vector<wxFileName> built;                 // the sources the loads built

    // Loads a first image, so a test can see what a failed load leaves.
    void LoadEarlierImage() {
        WriteFile(folder.File("earlier.hnc"), {1, 2, 3, 4});
        ASSERT_TRUE(Load(folder.File("earlier.hnc")));
        window.messages.clear();
    }
};

struct LayoutCase {
    const char* name;
    Bytes file;
    Bytes image;
};

TEST_F(MacroImageTest, LaysOutFilesWithoutSourceBlock) {
    const Bytes end = TextBytes("M@Cr0EnD");
    const LayoutCase cases[] = {
        {"one.hnc", {0x41}, Concat({{0x41, 0xFF}, end})},
        // The pad after 0xFF is never 0xFF, so an upload can tell it is there.
        {"two.hnc", {0x41, 0x42}, Concat({{0x41, 0x42, 0xFF, 0}, end})},
        {"macro.cpp", TextBytes("int x;"), Concat({TextBytes("int x;"), {0xFF, 0}, end})},
        {"macro.bas", TextBytes("PRINT 1\n"), Concat({TextBytes("PRINT 1\n"), {0xFF, 0}, end})},
    };
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.name);
        const std::string path = folder.File(layout.name);
        WriteFile(path, layout.file);
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(LoadedImage(), layout.image);
        EXPECT_EQ(downloadedFilePath, path);
        EXPECT_TRUE(window.messages.empty());
        EXPECT_TRUE(built.empty()) << "only a C source is built";
    }
}

TEST_F(MacroImageTest, ReportsNameLengthAndTimeInProgramBox) {
    const std::string path = folder.File("one.hnc");
    WriteFile(path, {0x41});
    ASSERT_TRUE(Load(path));
    const wxDateTime fileTime = wxFileName(path).GetModificationTime();
    EXPECT_TRUE(downloadedFileTime.IsEqualTo(fileTime));
    EXPECT_EQ(window.programText, "one.hnc\n\n10 Bytes\n" + fileTime.Format("%c"));
    EXPECT_EQ(window.gaugeValues, std::vector<int>{0});
    EXPECT_EQ(window.busyDepth, 0);
    EXPECT_EQ(window.busyCursorsShown, 1);
}

TEST_F(MacroImageTest, BuildsCSourceAndCarriesItCompressed) {
    const Bytes compiled = TextBytes("\x01\x02ZARVO+_+_+MACRO\x03");  // 18 bytes: the pad follows 0xFF
    for (const char* name : {"macro.c", "MACRO.C"}) {
        SCOPED_TRACE(name);
        const Bytes source = SourceCompressingTo(false);
        const std::string path = folder.File(name);
        WriteFile(path, source);
        BuildsInto(compiled);
        ASSERT_TRUE(Load(path));
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(built.back().GetFullPath().ToStdString(), path);

        const Bytes image = LoadedImage();
        ASSERT_GT(image.size(), 40u);
        EXPECT_EQ(Bytes(image.begin(), image.begin() + 18), compiled);
        EXPECT_EQ(image[18], 0xFF);
        EXPECT_EQ(Bytes(image.begin() + 20, image.begin() + 28), TextBytes("Z1pSt@Rt"));
        const std::uint32_t length = GetU32(&image[28]);
        ASSERT_EQ(image.size(), 32u + length + 8);
        Bytes inflated;
        EXPECT_TRUE(DecompressSource(&image[32], length, inflated));
        EXPECT_EQ(inflated, source);
        EXPECT_EQ(Bytes(image.end() - 8, image.end()), TextBytes("M@Cr0EnD"));
        EXPECT_EQ(downloadedFilePath, path);
    }
}

// The image is known by its file's digest, what sha256sum gives for the
// .hnc, whatever the loader laid out around it.
TEST_F(MacroImageTest, IsKnownByTheSha256OfTheFileItCarries) {
    const auto digest = [](const Bytes& bytes) {
        return std::optional<std::string>(platform::Sha256Hex(bytes.data(), bytes.size()));
    };
    for (const Bytes& file : {Bytes{0x41}, Bytes{0x41, 0x42}, TextBytes("M@Cr0EnD\xFF\xFF")}) {
        WriteFile(folder.File("macro.hnc"), file);
        ASSERT_TRUE(Load(folder.File("macro.hnc")));
        EXPECT_EQ(ImageSha256(macroImage), digest(file)) << file.size() << " bytes";
    }
    const Bytes compiled = TextBytes("\x01\x02ZARVO+_+_+MACRO\x03");
    WriteFile(folder.File("macro.c"), SourceCompressingTo(true));
    BuildsInto(compiled);
    ASSERT_TRUE(Load(folder.File("macro.c")));
    EXPECT_EQ(ImageSha256(macroImage), digest(compiled));
}

TEST_F(MacroImageTest, PadsAfterEndMarkerWhenCompressedSourceIsOdd) {
    const Bytes source = SourceCompressingTo(true);
    WriteFile(folder.File("odd.c"), source);
    BuildsInto({0x10, 0x20, 0x30});  // 0xFF makes 4: the source block starts at once
    ASSERT_TRUE(Load(folder.File("odd.c")));
    const std::uint32_t length = GetU32(&macroImage.bytes[12]);
    ASSERT_EQ(length % 2, 1u);
    const std::size_t endMarker = 16 + length;
    EXPECT_EQ(Bytes(macroImage.bytes.begin() + endMarker, macroImage.bytes.begin() + endMarker + 8), TextBytes("M@Cr0EnD"));
    EXPECT_EQ(macroImageLength, endMarker + 9);
    EXPECT_EQ(macroImageLength % 2, 0u);
}

TEST_F(MacroImageTest, FailedBuildLeavesEarlierImage) {
    LoadEarlierImage();
    const Bytes earlier = LoadedImage();
    WriteFile(folder.File("broken.c"), TextBytes("int main( {"));
    build = [](const wxFileName&) { return false; };
    EXPECT_FALSE(Load(folder.File("broken.c")));
    EXPECT_EQ(LoadedImage(), earlier);
    EXPECT_EQ(downloadedFilePath, folder.File("earlier.hnc"));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(MacroImageTest, RefusesMissingFileAndKeepsEarlierImage) {
    LoadEarlierImage();
    EXPECT_FALSE(Load(folder.File("missing.hnc")));
    ASSERT_EQ(window.MessageTexts(), std::vector<wxString>{"Error opening file"});
    EXPECT_EQ(window.messages[0].caption, "");
    EXPECT_EQ(window.messages[0].style, wxOK | wxICON_ERROR);
    EXPECT_TRUE(window.messages[0].parented);
    EXPECT_EQ(window.programText, "No File Loaded");
    EXPECT_EQ(macroImageLength, 14u);
    EXPECT_EQ(downloadedFilePath, folder.File("earlier.hnc"));

    // Loading the earlier path again reads that file, as it is now.
    WriteFile(folder.File("earlier.hnc"), {9});
    ASSERT_TRUE(Load(folder.File("earlier.hnc")));
    EXPECT_EQ(macroImage.bytes[0], 9);
    EXPECT_EQ(macroImageLength, 10u);
}

struct RefusalCase {
    const char* name;
    std::size_t fileSize;
    const char* message;
};

TEST_F(MacroImageTest, RefusesFilesWhoseImageWouldNotFit) {
    const RefusalCase cases[] = {
        {"empty.hnc", 0, "No Data Found"},
        {"whole.hnc", MacroImageSize, "File Size too large"},
        {"larger.hnc", MacroImageSize + 1000, "File Size too large"},
        // 0xFF, a pad and the end marker take this one past the buffer's end.
        {"almost.hnc", MacroImageSize - 8, "File Size too large"},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        LoadEarlierImage();
        WriteFile(folder.File(refusal.name), Bytes(refusal.fileSize, 0x5A));
        EXPECT_FALSE(Load(folder.File(refusal.name)));
        EXPECT_EQ(window.MessageTexts(), std::vector<wxString>{refusal.message});
        EXPECT_EQ(macroImageLength, 0u);
        EXPECT_EQ(downloadedFilePath, "");
    }
    // The largest file whose image still fits fills the buffer exactly.
    WriteFile(folder.File("fits.hnc"), Bytes(MacroImageSize - 9, 0x5A));
    ASSERT_TRUE(Load(folder.File("fits.hnc")));
    EXPECT_EQ(macroImageLength, MacroImageSize);
}

TEST_F(MacroImageTest, RefusesCompiledImageThatLeavesNoRoomForItsSource) {
    WriteFile(folder.File("big.c"), SourceCompressingTo(false));
    BuildsInto(Bytes(MacroImageSize - 20, 0x11));
    EXPECT_FALSE(Load(folder.File("big.c")));
    EXPECT_EQ(window.MessageTexts(), std::vector<wxString>{"File Size too large"});
    EXPECT_EQ(macroImageLength, 0u);
    EXPECT_EQ(downloadedFilePath, "");
}

TEST_F(MacroImageTest, RefusesSourceLargerThanAnUploadGivesBack) {
    LoadEarlierImage();
    WriteFile(folder.File("huge.c"), Bytes(MacroImageSize + 1, ' '));
    BuildsInto({1, 2, 3});
    EXPECT_FALSE(Load(folder.File("huge.c")));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_TRUE(window.messages[0].text.StartsWith("Source file too large."));
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(macroImageLength, 14u);
    EXPECT_EQ(downloadedFilePath, folder.File("earlier.hnc"));
}

}  // namespace
