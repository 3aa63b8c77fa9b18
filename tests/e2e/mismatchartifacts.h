// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// A picture that differs is kept for a person to look at, since a count of
// differing pixels does not tell which fault drew it. BRULOMKA_E2E_ARTIFACTS
// names the folder; by default it is e2e-artifacts in the temporary folder.
QString ArtifactDirectory();

// Named after the test function and row, so a run's failures do not overwrite each other.
QString ArtifactPath(const QString &what);

// Saves what was seen, what was expected and where they differ; returns where.
QString SaveMismatch(const QString &what, const QImage &seen, const QImage &expected);
