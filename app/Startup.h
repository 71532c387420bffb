#pragma once
#include "core/ProgramEnd.h"

#include <QLockFile>
#include <memory>
#include <thread>

class MDIMain;
class clsApp;
class ReadAhead;
class clsMDB;

// The start-up sequence: one instance only, the database opened (or the configuration offered), the
// operator logged in, the main window with its tree and status bar shown, the reminder list opened.
// Every failure start-up does not handle itself ends the program with the unknown-error message.
class Startup {
public:
    Startup();
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // True when the main window stands and the event loop should run; false when the program ended.
    bool run();

    MDIMain* mainWindow() const { return m_main.get(); }

private:
    bool ensureSingleInstance();
    bool openDatabase();
    bool logIn();
    void readFollowUpParameter();
    void openReminderList();
    void joinPreparation();
    void leaveFolderClean();
    void endRun();

    // What the first sorts after the login need, made while the login dialog waits for the user.
    std::thread m_preparation;
    // The program ended from inside the run (the first start's saved configuration, the login's 取消, a
    // damaged file, an unknown error) ends it as closing the main window does.
    const ProgramEnd::StopBeforeEnd m_endBeforeExit{[this] { endRun(); }};
    std::unique_ptr<QLockFile> m_instanceLock;
    std::unique_ptr<MDIMain> m_main;
    std::unique_ptr<clsMDB> m_db;
    std::unique_ptr<clsApp> m_app;
    std::unique_ptr<ReadAhead> m_reminderRead; // from the login until the reminder list takes it
};

// The text or one blank when it is empty; a text of blanks alone gives the empty text.
QString BlankIfEmpty(const QString& text);
