// Input that cannot serve is refused with a clear error and its exit code,
// and the working folder is left exactly as it was. Addresses, operands,
// files and folders are refused before anything is sent: no controller
// answers at 127.0.0.9, so a command that tried to reach one would end with
// exit code 2.
#include "cli_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "link/byte_order.h"
#include "support/case_names.h"
#include "transfer/macro_image.h"

namespace {

namespace fs = std::filesystem;

// In the arguments and the error of a case, "@" stands for the working
// folder and "~" for the home folder.
struct LooseCheck {
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    // Found in what the command printed.
    std::string errorPart;
};

class LooseCheckTest : public CliTest, public testing::WithParamInterface<LooseCheck> {
protected:
    void SetUp() override {
        fs::create_directories(work / "folder.hnc");
        fs::create_directory_symlink(work / "nowhere", work / "dangling.bas");
        WriteFile("afile", "not a folder");
        WriteFile("garbage.c", MacroBytes(300, 9));
        // A data folder whose build folder cannot be made: a file holds its name.
        fs::create_directories(home / "blocked");
        std::ofstream(home / "blocked" / "Zarvo") << "not a folder";
        Simulator("127.0.0.2").Locked([](ControllerSimulator& controller) { controller.Store(OversizedSource()); });
    }

    // A compiled byte, then a source block that inflates to one byte more
    // than an upload takes in: laid out by another loader, it fits in flash.
    static StoredMacro OversizedSource() {
        const std::vector<std::uint8_t> source(MacroImageSize + 1, 'x');
        std::vector<std::uint8_t> stream;
        EXPECT_TRUE(CompressSource(source.data(), source.size(), stream));
        std::vector<std::uint8_t> image = {0x01, 0xFF};
        const std::string head = "Z1pSt@Rt";
        image.insert(image.end(), head.begin(), head.end());
        image.resize(image.size() + 4);
        PutU32(&image[image.size() - 4], static_cast<std::uint32_t>(stream.size()));
        image.insert(image.end(), stream.begin(), stream.end());
        const std::string end = "M@Cr0EnD";
        image.insert(image.end(), end.begin(), end.end());
        if (image.size() % 2) image.push_back(0x00);
        StoredMacro macro;
        for (std::size_t i = 0; i < image.size(); i += 2)
            macro.words.push_back(static_cast<std::uint16_t>(image[i] | (image[i + 1] << 8)));
        return macro;
    }

    std::string Expanded(std::string text) const {
        for (const auto& [mark, path] : {std::pair{'@', work}, std::pair{'~', home}})
            if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, 1, path.string());
        return text;
    }

    // Everything in the working folder, links as links, with each file's bytes.
    std::vector<std::string> Contents() const {
        std::vector<std::string> entries;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work)) {
            std::string line = fs::relative(entry.path(), work).string();
            if (entry.is_symlink())
                line += " -> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                line += ": " + ReadFile(entry.path());
            entries.push_back(line);
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

// Every line of the text is a JSON object.
void ExpectJsonLines(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << "not a JSON object: " << line;
}

TEST_P(LooseCheckTest, IsRefusedWithItsExitCodeAndTheFolderLeftAsItWas) {
    const LooseCheck& check = GetParam();
    const std::string errorPart = Expanded(check.errorPart);
    std::vector<std::string> arguments;
    for (const std::string& argument : check.arguments) arguments.push_back(Expanded(argument));
    const std::vector<std::string> before = Contents();

    const ZarvoRun text = Zarvo(arguments);
    EXPECT_EQ(text.exitCode, check.exitCode) << text;
    EXPECT_NE(text.err.find(errorPart), std::string::npos) << text;
    EXPECT_EQ(Contents(), before);

    arguments.push_back("--json");
    const ZarvoRun json = Zarvo(arguments);
    EXPECT_EQ(json.exitCode, check.exitCode) << json;
    ExpectJsonLines(json.out);
    ExpectJsonLines(json.err);
    EXPECT_EQ(json.Object()["code"], check.exitCode) << json;
    EXPECT_NE((json.out + json.err).find(errorPart), std::string::npos) << json;
    EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, LooseCheckTest,
    testing::Values(
        LooseCheck{"AdapterOutOfRange", {"list", "--adapter", "300.0.0.1"}, 1, "--adapter: not an IPv4 address: 300.0.0.1"},
        LooseCheck{"MulticastDevice", {"status", "224.0.0.1"}, 1, "not an address a controller can have: 224.0.0.1"},
        LooseCheck{"ReservedDevice", {"status", "240.1.2.3"}, 1, "not an address a controller can have: 240.1.2.3"},
        // Loopback's subnet is 127.0.0.0/8: its broadcast address reaches every host of it, its network address none.
        LooseCheck{"SubnetBroadcastDevice", {"run", "127.255.255.255"}, 1,
                   "not an address a controller can have: 127.255.255.255"},
        LooseCheck{"SubnetNetworkDevice", {"status", "127.0.0.0"}, 1, "not an address a controller can have: 127.0.0.0"},
        LooseCheck{"ListWithAnOperand", {"list", "extra"}, 1, "list takes no operands: extra"},
        LooseCheck{"UploadWithoutAName", {"upload", "", "127.0.0.9"}, 1, "upload needs a FILE name"},
        LooseCheck{"DownloadOfAFolder", {"download", "folder.hnc", "127.0.0.9"}, 6, "folder.hnc is a folder, not a file"},
        LooseCheck{"VerifyOfAFolder", {"verify", "folder.hnc", "127.0.0.9"}, 6, "folder.hnc is a folder, not a file"},
        LooseCheck{"DownloadOfNoFile", {"download", "missing.hnc", "127.0.0.9"}, 6, "no such file: missing.hnc"},
        LooseCheck{"UploadIntoAFolder", {"upload", "folder.hnc", "127.0.0.9"}, 6, "folder.hnc is a folder, not a file"},
        LooseCheck{"UploadOverADanglingLink", {"upload", "dangling.bas", "127.0.0.9"}, 6,
                   "dangling.bas exists; run again with --force"},
        LooseCheck{"UploadIntoNoFolder", {"upload", "no/such/back.bas", "127.0.0.9"}, 6, "no such folder: @/no/such"},
        LooseCheck{"DataFolderThatIsAFile", {"list", "--data-dir", "afile"}, 6, "the data folder is a file: @/afile"},
        // A mistyped --include would only show as a header the compiler cannot find.
        LooseCheck{"IncludeFolderMissing", {"download", "garbage.c", "127.0.0.2", "--include", "nowhere"}, 6,
                   "--include: no such folder: @/nowhere"},
        LooseCheck{"IncludeFolderThatIsAFile", {"build", "garbage.c", "127.0.0.2", "--include", "afile"}, 6,
                   "--include: no such folder: @/afile"},
        // These reach the controller, and still leave the folder as it was.
        LooseCheck{"SourceTooLargeToTakeIn", {"upload", "back.hnc", "127.0.0.2"}, 6,
                   "The source stored with the macro is too large"},
        // The toolkit's own error on the way goes through the reporter too;
        // build files that cannot be written are a file error, not a failed build.
        LooseCheck{"BuildFolderThatCannotBeMade", {"build", "garbage.c", "127.0.0.2", "--data-dir", "~/blocked"}, 6,
                   "Error opening file to write: ~/blocked/Zarvo/pic32procdefs.ld"}),
    NamedByField());

}  // namespace
