// What a controller holds, as zarvo status tells it: who the controller is,
// and with --checksum the SHA-256 of the file that was downloaded to it,
// checked against the digest of the file the test downloaded.
#include "cli_fixture.h"

#include "platform/sha256.h"

namespace {

namespace fs = std::filesystem;

std::string Sha256Of(const std::string& bytes) {
    return platform::Sha256Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class InventoryTest : public CliTest {};

TEST_F(InventoryTest, ChecksumIsTheSha256OfTheDownloadedFile) {
    SimOptions identity;
    identity.serialNumber = 0xC0FFEE;
    identity.hardwareWord = 0x0203FFFF;
    Simulator("127.0.0.2", identity);
    Simulator("127.0.0.3");
    // An odd length: the image carries a pad byte the digest leaves out.
    const std::string bytes = MacroBytes(3001, 7);
    ASSERT_EQ(Zarvo({"download", WriteFile("macro.hnc", bytes), "127.0.0.2"}).exitCode, 0);

    const ZarvoRun stored = Zarvo({"status", "127.0.0.2", "--checksum", "--json"});
    ASSERT_EQ(stored.exitCode, 0) << stored;
    const nlohmann::json object = stored.Object();
    EXPECT_EQ(object["device"], "127.0.0.2");
    EXPECT_EQ(object["adapter"], "127.0.0.1");
    EXPECT_EQ(object["serial"], "C0FFEE");
    EXPECT_EQ(object["hardware"], "0203");
    EXPECT_EQ(object["image_sha256"], Sha256Of(bytes));
    EXPECT_EQ(object["c_source"], false);

    // Without --checksum nothing is read back; with no macro stored there is nothing to digest.
    const nlohmann::json unasked = Zarvo({"status", "C0FFEE", "--json"}).Object();
    EXPECT_TRUE(unasked["image_sha256"].is_null()) << unasked;
    EXPECT_TRUE(unasked["c_source"].is_null()) << unasked;
    const ZarvoRun empty = Zarvo({"status", "127.0.0.3", "--checksum", "--json"});
    ASSERT_EQ(empty.exitCode, 0) << empty;
    for (const char* field : {"image_sha256", "c_source", "macro_time", "macro_time_utc"})
        EXPECT_TRUE(empty.Object()[field].is_null()) << field << " " << empty;
    EXPECT_EQ(empty.Object()["macro_bytes"], 0);
    EXPECT_EQ(empty.Object()["serial"], "1E240");

    const ZarvoRun text = Zarvo({"status", "127.0.0.2", "--checksum"});
    EXPECT_EQ(text.exitCode, 0) << text;
    EXPECT_NE(text.out.find("serial     C0FFEE\nhardware   0203\n"), std::string::npos) << text;
    EXPECT_NE(text.out.find("image      SHA-256 " + Sha256Of(bytes) + ", no C source\n"), std::string::npos) << text;
    EXPECT_NE(Zarvo({"status", "127.0.0.3", "--checksum"}).out.find("image      none stored\n"), std::string::npos);
}

// A C macro carries its source: the digest is that of the compiled image,
// the very file upload gives back.
TEST_F(InventoryTest, ChecksumOfACMacroTellsItCarriesItsSource) {
    InstallToolchain();
    WriteFile("counter.c", ReadFile(fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples" / "counter.c"));
    Simulator("127.0.0.2");
    ASSERT_EQ(Zarvo({"download", "counter.c", "127.0.0.2"}).exitCode, 0);
    ASSERT_EQ(Zarvo({"upload", "back.hnc", "127.0.0.2"}).exitCode, 0);
    const ZarvoRun stored = Zarvo({"status", "127.0.0.2", "--checksum", "--json"});
    ASSERT_EQ(stored.exitCode, 0) << stored;
    EXPECT_EQ(stored.Object()["c_source"], true) << stored;
    EXPECT_EQ(stored.Object()["image_sha256"], Sha256Of(ReadFile(work / "back.hnc"))) << stored;
}

}  // namespace
