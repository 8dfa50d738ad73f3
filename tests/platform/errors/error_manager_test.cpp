/*
 * Checks how an ErrorManager turns a message number and the texts given to one raise call into a
 * titled, filled-in message, hands it to a presenter (a recording one whose answers are queued
 * beforehand), and maps the user's answer to a Level. Fatal messages are shown first and then run
 * the end-program handler. Each message carries the innermost pushed procedure. The procedure
 * stack and last status are checked to be per thread by raising from two started threads while the
 * main thread raises too.
 */
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/threads/thread_manager.h"
#include "yield_until.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace gig::platform;
using gig::test::yieldUntil;

namespace {

// The constructor wires the recorder and the end handler, so every raise in these tests is
// captured instead of shown or ending the process; m_ended counts handler calls.
class ErrorManagerTest : public ::testing::Test {
protected:
    ErrorManagerTest()
    {
        m_errors.setPresenter(m_recorder);
        // Asserts the order: the fatal box must already be presented when the handler runs.
        m_errors.setEndProgramHandler([this] {
            ++m_ended;
            // The user has seen the box before the program ends.
            EXPECT_EQ(m_recorder->shown().size(), 1);
        });
    }

    // Gives an empty PresentedMessage when nothing has been shown, so a check fails on its fields
    // instead of on an empty list.
    PresentedMessage lastShown() const
    {
        const QList<PresentedMessage> shown = m_recorder->shown();
        return shown.isEmpty() ? PresentedMessage{} : shown.last();
    }

    std::shared_ptr<RecordingPresenter> m_recorder = std::make_shared<RecordingPresenter>();
    ErrorManager m_errors;
    int m_ended = 0;
};

} // namespace

TEST_F(ErrorManagerTest, FillsPlaceholdersAndBreaksLines)
{
    // One set of texts serves every case; each message uses only its own placeholders, e.g. "-12
    // .. 12" is the range in one case and the key in another.
    const MessageTexts texts{"GIGDATES", "Album", "Half Step Changes", "-12 .. 12", "disk full"};
    struct Case {
        Message message;
        const char *title;
        const char *text;
    };
    const Case cases[] = {
        {Message::AutoIncrementFailed, "Auto Increment Error",
         "Attempts to automatically number this record have failed.\nFile: GIGDATES\nKey: Album\n"
         "Error: disk full.\nTry Again?"},
        {Message::ValueOutOfRange, "Range Error", "The value of Half Step Changes must be in range -12 .. 12."},
        {Message::AccessDenied, "Access Denied", "Could not get write access to GIGDATES so trying read-only."},
        {Message::DuplicateKey, "Duplicate Key Error",
         "Adding this record creates a duplicate entry for the key: -12 .. 12"},
        {Message(99), "Error", "Message 99 is not in the message table."},
    };
    for (const Case &c : cases) {
        m_errors.raise(c.message, texts);
        EXPECT_EQ(lastShown().number, int(c.message));
        EXPECT_EQ(lastShown().title, QString(c.title)) << int(c.message);
        EXPECT_EQ(lastShown().text, QString(c.text)) << int(c.message);
    }
    // Texts belong to their call: the next message fills in only what it is given.
    m_errors.raise(Message::AccessDenied);
    // Nothing carries over from the previous call, so the file's place is left empty, giving two
    // spaces.
    EXPECT_EQ(lastShown().text, "Could not get write access to  so trying read-only.");
}

TEST_F(ErrorManagerTest, FilledTextsAreTakenLiterally)
{
    // A filled value that looks like a placeholder ("%File|x") is inserted as is, not expanded
    // again; status then records this message as number 17 at Notify.
    EXPECT_EQ(m_errors.raise(Message::ValueNotInList, {.file = "wrong", .field = "%File|x", .message = "'Passive','Active'"}),
              Level::Notify);
    EXPECT_EQ(lastShown().text, "The value of %File|x must be in the list : 'Passive','Active'.");
    EXPECT_EQ(lastShown().buttons, MessageButtons::Ok);
    EXPECT_EQ(m_errors.status().lastNumber, 17);
    EXPECT_EQ(m_errors.status().lastLevel, Level::Notify);
}

TEST_F(ErrorManagerTest, FatalMessageSaysSoAndEndsTheProgram)
{
    EXPECT_EQ(m_errors.raise(Message::FileAccessError, {.file = "ZIPS", .errorText = "no such file"}), Level::Fatal);
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(lastShown().level, Level::Fatal);
    EXPECT_EQ(lastShown().buttons, MessageButtons::Ok);
    EXPECT_EQ(lastShown().text,
              "File ZIPS could not be opened.  Error: no such file.  Press OK to end this application");
}

TEST_F(ErrorManagerTest, QuestionAnswersTheUsersChoice)
{
    // Answers are consumed in order: Yes makes the first raise Ok, No makes the second Cancelled.
    m_recorder->answerNext(MessageAnswer::Yes);
    m_recorder->answerNext(MessageAnswer::No);
    EXPECT_EQ(m_errors.raise(Message::AutoIncrementFailed), Level::Ok);
    EXPECT_EQ(m_errors.raise(Message::AutoIncrementFailed), Level::Cancelled);
    EXPECT_EQ(lastShown().buttons, MessageButtons::YesNo);
    EXPECT_EQ(m_ended, 0);
}

TEST_F(ErrorManagerTest, MessageNamesTheInnermostOpenProcedure)
{
    m_errors.raise(Message::ProcedureNotDefined, {.message = "PCCho"});
    EXPECT_EQ(lastShown().procedure, QString());
    EXPECT_EQ(lastShown().title, "Procedure not defined");
    EXPECT_EQ(lastShown().text, "The Procedure PCCho has not been defined.");

    m_errors.pushProcedure("BrowseSongList");
    m_errors.pushProcedure("UpdateSonglist");
    m_errors.raise(Message::InvalidKey);
    EXPECT_EQ(lastShown().procedure, "UpdateSonglist");
    m_errors.popProcedure();
    m_errors.raise(Message::InvalidKey);
    EXPECT_EQ(lastShown().procedure, "BrowseSongList");
    m_errors.popProcedure();
    // The pops match the pushes, so after the last one no procedure is named.
    m_errors.popProcedure();
    EXPECT_EQ(m_errors.procedure(), QString());
}

// A plain test with no fixture, so no presenter is set: the title, filled text and procedure go to
// standard error and the question is answered as declined.
TEST(ErrorManager, WithoutPresenterWritesToStandardErrorAndDeclines)
{
    ErrorManager errors;
    errors.pushProcedure("Main");
    ::testing::internal::CaptureStderr();
    const Level answer = errors.raise(Message::AutoIncrementFailed, {.file = "Songlist"});
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, Level::Cancelled);
    EXPECT_NE(out.find("Auto Increment Error"), std::string::npos);
    EXPECT_NE(out.find("File: Songlist"), std::string::npos);
    EXPECT_NE(out.find("Main"), std::string::npos);
}

TEST_F(ErrorManagerTest, EachThreadHasItsOwnProceduresAndLastMessage)
{
    ThreadManager &threads = ThreadManager::instance();
    int raised = 0;
    bool go = false;
    PresentedMessage seen[2];
    std::optional<ErrorStatus> after[2];
    const QString names[2] = {"BrowseSongList", "BrowseAlbums"};
    threads.runMainThread([&] {
        m_errors.pushProcedure("Main");
        for (int i = 0; i < 2; ++i) {
            threads.start(
                [&, i] {
                    m_errors.pushProcedure(names[i]);
                    m_errors.raise(Message::InvalidKey, {.file = names[i] + " file"});
                    seen[i] = lastShown();
                    ++raised;
                    // Each thread waits here with its procedure still pushed and its message still
                    // last, so the main thread's raise at that time cannot hide a shared status.
                    yieldUntil([&] { return go; });
                    after[i] = m_errors.status();
                    m_errors.popProcedure();
                },
                names[i], 25000);
        }
        // The main thread raises only after both threads have, so overwriting would show in their
        // later status.
        ASSERT_TRUE(yieldUntil([&] { return raised == 2; }));
        m_errors.raise(Message::AccessDenied, {.file = "main file"});
        EXPECT_EQ(lastShown().procedure, "Main");
        go = true;
        ASSERT_TRUE(yieldUntil([&] { return after[0] && after[1]; }));
        EXPECT_EQ(m_errors.procedure(), "Main");
        EXPECT_EQ(m_errors.status().lastNumber, 2);
        EXPECT_EQ(m_errors.status().texts.file, "main file");
    });
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(seen[i].procedure, names[i]);
        EXPECT_EQ(seen[i].text, names[i] + " file key file is invalid. Key must be rebuilt.");
        ASSERT_TRUE(after[i]);
        // The main thread's "Main" is absent: each thread's stack holds only what it pushed.
        EXPECT_EQ(after[i]->procedures, QStringList{names[i]});
        EXPECT_EQ(after[i]->lastNumber, 30);
        EXPECT_EQ(after[i]->texts.file, names[i] + " file");
    }
}
