#pragma once

#include <QList>
#include <QString>

namespace belvira {

/** One part of the usage text: its heading (as it stands, leading blank included) and body. */
struct HelpSection
{
    QString heading;
    QString body;
};

/** The parts of the usage text, in reading order. */
QList<HelpSection> helpSections();

/** The whole usage text as the help window shows it: each heading above its paragraph. */
QString helpText();

} // namespace belvira
