/*
 * Checks EncryptedJsonFile, which keeps a JSON document sealed under a key and a salt. The tests
 * often write with one instance and read with a new one, as a later run of the game would, and
 * change the bytes on disk in between. A read reports its outcome as a status with an error text,
 * and an instance whose read failed refuses to write over the file. The last test covers loading
 * the key and salt from the data folder.
 */
#include "engine/save/encrypted_file.h"

#include "engine/core/data_folder.h"
#include "engine/save/files.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Engine {
namespace {

class EncryptedFileTest : public ::testing::Test {
protected:
    // Each call gives a new instance on the same path, so nothing but the file itself passes from
    // one to the next.
    EncryptedJsonFile Make(std::string key = "a key of the game", std::string salt = "its salt") {
        return EncryptedJsonFile({folder / "Player_Achievements.achievements", {std::move(key), std::move(salt)}});
    }
    std::string Bytes() const { return folder.Read("Player_Achievements.achievements"); }

    Testing::TempFolder folder;
    const Json document = Json::parse(R"({"achievements":[{"id":"Slayer","stage":2,"progress":1234}]})");
};

TEST_F(EncryptedFileTest, ADocumentRoundTripsAndIsNotReadableOnDisk) {
    EncryptedJsonFile file = Make();
    // A file that does not exist yet is not a failure, so the write that follows is allowed.
    EXPECT_EQ(file.Read().status, EncryptedJsonFile::Status::Missing);
    std::string error;
    ASSERT_TRUE(file.Write(document, &error)) << error;
    EXPECT_EQ(Bytes().find("Slayer"), std::string::npos);

    EncryptedJsonFile again = Make();
    EncryptedJsonFile::ReadResult r = again.Read();
    ASSERT_EQ(r.status, EncryptedJsonFile::Status::Read) << r.error;
    EXPECT_EQ(r.json, document);
    // Each write draws a fresh nonce: the same document never gives the same bytes.
    std::string first = Bytes();
    ASSERT_TRUE(again.Write(document));
    EXPECT_NE(Bytes(), first);
}

TEST_F(EncryptedFileTest, SealingIntoAKeptBufferGivesWhatAFreshSealOpensTo) {
    const EncryptedJsonFile file = Make();
    std::string kept;
    // The texts get shorter each time, from 300 characters to none, so bytes left in the buffer
    // from an earlier seal would show in the size or break the opening.
    for (const std::string& plain : {std::string(300, 'x'), std::string("short"), std::string()}) {
        ASSERT_TRUE(file.SealInto(plain, kept));
        // Only the sizes can be compared, since two seals of one text differ in their nonce.
        EXPECT_EQ(kept.size(), file.Seal(plain)->size());
        EXPECT_EQ(file.Open(kept, nullptr), plain);
    }
    Testing::LogCapture log;
    EXPECT_FALSE(Make("", "").SealInto("x", kept));
}

TEST_F(EncryptedFileTest, AFileWithOneFlippedByteIsRefusedAndKept) {
    // A single write leaves no backup to fall back on, so the damage has to end in Failed and not
    // in RestoredFromBackup.
    ASSERT_TRUE(Make().Write(document));
    const std::string good = Bytes();
    for (std::size_t at : {std::size_t{0}, std::size_t{4}, std::size_t{10}, good.size() / 2, good.size() - 1}) {
        std::string bad = good;
        // Flipping the lowest bit always changes the byte, whatever it held.
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        folder.Write("Player_Achievements.achievements", bad);
        Testing::LogCapture log;
        EncryptedJsonFile file = Make();
        EncryptedJsonFile::ReadResult r = file.Read();
        EXPECT_EQ(r.status, EncryptedJsonFile::Status::Failed) << "byte " << at;
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("cannot be read"), std::string::npos) << r.error;
        std::string error;
        // The same instance is used on purpose: its failed read is what blocks the write, so the
        // player's damaged file stays for a rescue.
        EXPECT_FALSE(file.Write(Json::object(), &error));  // never replaced by an empty document
        EXPECT_EQ(Bytes(), bad);
    }
}

TEST_F(EncryptedFileTest, AnotherKeyOrSaltCannotOpenIt) {
    ASSERT_TRUE(Make().Write(document));
    Testing::LogCapture log;
    EXPECT_EQ(Make("another key").Read().status, EncryptedJsonFile::Status::Failed);
    EncryptedJsonFile::ReadResult r = Make("a key of the game", "another salt").Read();
    EXPECT_EQ(r.status, EncryptedJsonFile::Status::Failed);
    // The wrong salt is caught by the authentication check, before the content is parsed as JSON.
    EXPECT_NE(r.error.find("authentication"), std::string::npos) << r.error;
}

TEST_F(EncryptedFileTest, AnUnreadableDocumentInsideIsReported) {
    EncryptedJsonFile file = Make();
    // The seal is intact and only the document inside is cut off, so decryption succeeds and the
    // parser has to report it.
    folder.Write("Player_Achievements.achievements", *file.Seal("{\"achievements\": [trunc"));
    Testing::LogCapture log;
    EncryptedJsonFile::ReadResult r = file.Read();
    EXPECT_EQ(r.status, EncryptedJsonFile::Status::Failed);
    EXPECT_NE(r.error.find("parse error"), std::string::npos) << r.error;
    // Content that was never sealed gets a message of its own, apart from a failed authentication.
    folder.Write("Player_Achievements.achievements", "plain text, never encrypted");
    EXPECT_NE(Make().Read().error.find("not an encrypted file"), std::string::npos);
}

TEST_F(EncryptedFileTest, ADamagedFileFallsBackToItsBackup) {
    EncryptedJsonFile file = Make();
    file.Read();
    ASSERT_TRUE(file.Write(Json{{"v", 1}}));
    // The second write makes the first document the backup.
    ASSERT_TRUE(file.Write(Json{{"v", 2}}));
    std::string bytes = Bytes();
    bytes[bytes.size() / 2] ^= 0x40;
    folder.Write("Player_Achievements.achievements", bytes);
    Testing::LogCapture log;
    EncryptedJsonFile::ReadResult r = Make().Read();
    EXPECT_EQ(r.status, EncryptedJsonFile::Status::RestoredFromBackup);
    // The restored document is the one before the last write, so v is 1 and not 2.
    EXPECT_EQ(r.json, (Json{{"v", 1}}));
    // The damaged file is set aside under another name, not thrown away.
    EXPECT_TRUE(Files::Exists(folder / "Player_Achievements.achievements.broken"));
}

TEST_F(EncryptedFileTest, KeyAndSaltAreSettingsOfTheGame) {
    Testing::TempFolder data;
    DataFolder::Set(data.path());
    {
        Testing::LogCapture log;
        EXPECT_FALSE(EncryptedJsonFile::LoadSettings());
        // A key without a salt is refused as a whole, and the log says that both are needed.
        data.Write("settings/encryption.json", R"({"key": "k"})");
        EXPECT_FALSE(EncryptedJsonFile::LoadSettings());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "need both"));
        EncryptedJsonFile unusable({folder / "x", {"", ""}});
        EXPECT_FALSE(unusable.usable());
        EXPECT_FALSE(unusable.Write(document));
    }
    data.Write("settings/encryption.json", R"({"key": "k", "salt": "s"})");
    auto settings = EncryptedJsonFile::LoadSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->key, "k");
    // The game's own settings file reads too.
    DataFolder::Set(std::filesystem::path(DUSKREACH_SOURCE_DIR) / "data");
    auto game = EncryptedJsonFile::LoadSettings();
    ASSERT_TRUE(game);
    // Only the length is checked, so the game's key can change without touching the test.
    EXPECT_GE(game->key.size(), 32u);
    // The data folder is shared by the whole test program, so it is set back for the tests that
    // follow.
    DataFolder::Set({});
}

}  // namespace
}  // namespace Duskreach::Engine
