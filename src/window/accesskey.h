// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A caption as it reads: without the "&" that marks its access key, and with
// "&&" as the one "&" it shows.
#pragma once

#include <QString>

namespace vusk {

inline QString WithoutAccessKey(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The marker goes; of "&&" the second "&" stays.
        if (caption[i] == u'&' && ++i == caption.size()) break;
        text += caption[i];
    }
    return text;
}

}  // namespace vusk
