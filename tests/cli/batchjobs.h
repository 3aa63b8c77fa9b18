// SPDX-License-Identifier: MIT
#pragma once

#include "rendercommand.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A batch as a script writes one: JSON Lines, one picture's options a line.
QByteArray JobLine(const QJsonObject &options);
QByteArray JobLines(const QList<QJsonObject> &lines);

// What the single command writes for these arguments, in a folder of its
// own: the bytes a batch line with the same options must write.
QByteArray SinglePicture(const QStringList &arguments);

// A picture's bytes less what tells only when it was written: a PDF's
// creation date.
QByteArray Timeless(QByteArray picture);

// brulomka-render --batch FILE in folder, FILE holding lines, with more
// arguments after it.
Result RunBatchFile(const QString &folder, const QByteArray &lines,
                    const QStringList &arguments = {});

// The same batch read from standard input.
Result RunBatchInput(const QString &folder, const QByteArray &lines,
                     const QStringList &arguments = {});

// The lines of standard error, each without its "brulomka-render: ".
QStringList FailureLines(const Result &result);

// A batch still reading its standard input, for the cases that stop it.
class RunningBatch
{
public:
    // With outputReaderGone, standard output is a pipe whose reader has
    // already gone away.
    explicit RunningBatch(const QString &folder, bool outputReaderGone = false);
    ~RunningBatch();

    void Feed(const QByteArray &lines);
    // Sends signal, once or twice, and waits for the end.
    Result Stop(int signal, bool twice = false);
    // Ends its standard input, and waits for the end.
    Result Finish();
    // Waits for the end, its standard input left open; after two minutes
    // the batch is killed.
    Result Ended();

private:
    QProcess process_;
};

// Whether folder holds nothing but whole PNG pictures named as given, and
// none of the files a write keeps beside its target until it is complete.
bool HoldsOnlyWholePictures(const QString &folder, const QStringList &names);
