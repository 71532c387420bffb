#pragma once
#include "tests/fixtures/TemporaryFolder.h"

#include <QDir>
#include <QString>

// The temporary folder of the start-up benchmark's runs: the program's folder (the programs copied
// there, the database beside them), its settings and the other folders of a user's session, and the
// program's timing trace.
class ProgramFolder {
public:
    QString path(const char* name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }
    QString folder() const { return path("program"); }
    QString trace() const { return path("trace.txt"); }

    // Before anything reads the settings: this process and the programs keep them here.
    void setUpEnvironment();
    // The database of `customers` customers, made as the program's first start makes it; empty, or why
    // it could not be made.
    QString makeDatabase(int customers);
    // A copy of a program in the folder under `name` (a program keeps its database beside itself); empty
    // where it cannot be copied.
    QString install(const QString& program, const QString& name);

private:
    TemporaryFolder m_dir;
};
