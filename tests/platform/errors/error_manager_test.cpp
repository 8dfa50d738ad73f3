#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/threads/thread_manager.h"
#include "yield_until.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace gig::platform;
using gig::test::yieldUntil;

namespace {

class ErrorManagerTest : public ::testing::Test {
protected:
    ErrorManagerTest()
    {
        m_errors.setPresenter(m_recorder);
        m_errors.setEndProgramHandler([this] {
            ++m_ended;
            // The user has seen the box before the program ends.
            EXPECT_EQ(m_recorder->shown().size(), 1);
        });
    }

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
    m_errors.setFile("GIGDATES");
    m_errors.setKey("Album");
    m_errors.setField("Half Step Changes");
    m_errors.setMessageText("-12 .. 12");
    m_errors.setErrorText("disk full");
    struct Case {
        int number;
        const char *title;
        const char *text;
    };
    const Case cases[] = {
        {35, "Auto Increment Error",
         "Attempts to automatically number this record have failed.\nFile: GIGDATES\nKey: Album\n"
         "Error: disk full.\nTry Again?"},
        {18, "Range Error", "The value of Half Step Changes must be in range -12 .. 12."},
        {2, "Access Denied", "Could not get write access to GIGDATES so trying read-only."},
        {99, "Error", "Message 99 is not in the message table."},
    };
    for (const Case &c : cases) {
        m_errors.raise(c.number);
        EXPECT_EQ(lastShown().number, c.number);
        EXPECT_EQ(lastShown().title, QString(c.title)) << c.number;
        EXPECT_EQ(lastShown().text, QString(c.text)) << c.number;
    }
}

TEST_F(ErrorManagerTest, FilledTextsAreTakenLiterally)
{
    m_errors.setField("%File|x");
    m_errors.setFile("wrong");
    EXPECT_EQ(m_errors.raise(17, "'Passive','Active'"), Level::Notify);
    EXPECT_EQ(lastShown().text, "The value of %File|x must be in the list : 'Passive','Active'.");
    EXPECT_EQ(lastShown().buttons, MessageButtons::Ok);
    EXPECT_EQ(m_errors.status().lastNumber, 17);
    EXPECT_EQ(m_errors.status().lastLevel, Level::Notify);
}

TEST_F(ErrorManagerTest, FatalMessageSaysSoAndEndsTheProgram)
{
    m_errors.setFile("ZIPS");
    m_errors.setErrorText("no such file");
    EXPECT_EQ(m_errors.raise(26), Level::Fatal);
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(lastShown().level, Level::Fatal);
    EXPECT_EQ(lastShown().buttons, MessageButtons::Ok);
    EXPECT_EQ(lastShown().text,
              "File ZIPS could not be opened.  Error: no such file.  Press OK to end this application");
}

TEST_F(ErrorManagerTest, QuestionAnswersTheUsersChoice)
{
    m_recorder->answerNext(MessageAnswer::Yes);
    m_recorder->answerNext(MessageAnswer::No);
    EXPECT_EQ(m_errors.raise(35), Level::Ok);
    EXPECT_EQ(m_errors.raise(35), Level::Cancelled);
    EXPECT_EQ(lastShown().buttons, MessageButtons::YesNo);
    EXPECT_EQ(m_ended, 0);
}

TEST_F(ErrorManagerTest, MessageNamesTheInnermostOpenProcedure)
{
    m_errors.raise(27, "PCCho");
    EXPECT_EQ(lastShown().procedure, QString());
    EXPECT_EQ(lastShown().title, "Procedure not defined");
    EXPECT_EQ(lastShown().text, "The Procedure PCCho has not been defined.");

    m_errors.pushProcedure("BrowseSongList");
    m_errors.pushProcedure("UpdateSonglist");
    m_errors.raise(30);
    EXPECT_EQ(lastShown().procedure, "UpdateSonglist");
    m_errors.popProcedure();
    m_errors.raise(30);
    EXPECT_EQ(lastShown().procedure, "BrowseSongList");
    m_errors.popProcedure();
    m_errors.popProcedure();
    EXPECT_EQ(m_errors.procedure(), QString());
}

TEST(ErrorManager, WithoutPresenterWritesToStandardErrorAndDeclines)
{
    ErrorManager errors;
    errors.pushProcedure("Main");
    errors.setFile("Songlist");
    ::testing::internal::CaptureStderr();
    const Level answer = errors.raise(35);
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, Level::Cancelled);
    EXPECT_NE(out.find("Auto Increment Error"), std::string::npos);
    EXPECT_NE(out.find("File: Songlist"), std::string::npos);
    EXPECT_NE(out.find("Main"), std::string::npos);
}

TEST_F(ErrorManagerTest, EachThreadHasItsOwnProceduresAndTexts)
{
    ThreadManager &threads = ThreadManager::instance();
    int opened = 0;
    bool go = false;
    PresentedMessage seen[2];
    threads.runMainThread([&] {
        m_errors.pushProcedure("Main");
        m_errors.setFile("main file");
        const QString names[2] = {"BrowseSongList", "BrowseAlbums"};
        for (int i = 0; i < 2; ++i) {
            threads.start(
                [&, i] {
                    m_errors.pushProcedure(names[i]);
                    m_errors.setFile(names[i] + " file");
                    ++opened;
                    yieldUntil([&] { return go; });
                    m_errors.raise(30);
                    seen[i] = lastShown();
                    m_errors.popProcedure();
                },
                names[i], 25000);
        }
        ASSERT_TRUE(yieldUntil([&] { return opened == 2; }));
        go = true;
        m_errors.raise(2);
        EXPECT_EQ(lastShown().procedure, "Main");
        EXPECT_EQ(lastShown().text, "Could not get write access to main file so trying read-only.");
        ASSERT_TRUE(yieldUntil([&] { return !seen[0].procedure.isEmpty() && !seen[1].procedure.isEmpty(); }));
        EXPECT_EQ(m_errors.procedure(), "Main");
    });
    EXPECT_EQ(seen[0].procedure, "BrowseSongList");
    EXPECT_EQ(seen[0].text, "BrowseSongList file key file is invalid. Key must be rebuilt.");
    EXPECT_EQ(seen[1].procedure, "BrowseAlbums");
    EXPECT_EQ(seen[1].text, "BrowseAlbums file key file is invalid. Key must be rebuilt.");
}
