// SPDX-License-Identifier: MIT
#include "dialogs/FontFamilyList.h"

#include <QFontDatabase>

#include <algorithm>

namespace lumigal::dialogs {

namespace {
// The generic names fontconfig resolves to some other family; a page naming them in a FACE
// attribute would reach no browser's font.
bool isGenericAlias(const QString& name)
{
    // Whole names are compared, so "sans" is caught but a real family such as "DejaVu Sans" is
    // not.
    static const QStringList aliases { QStringLiteral("Serif"), QStringLiteral("Sans Serif"),
        QStringLiteral("Sans-Serif"), QStringLiteral("Sans"), QStringLiteral("Monospace"), QStringLiteral("Mono"),
        QStringLiteral("Cursive"), QStringLiteral("Fantasy"), QStringLiteral("System-ui"), QStringLiteral("Emoji"),
        QStringLiteral("Math") };
    return aliases.contains(name, Qt::CaseInsensitive);
}

// "Family [Foundry]" names the same family from several foundries; the list shows it once.
QString withoutFoundry(const QString& name)
{
    // Both the " [" and a closing "]" at the very end are required: "Fixed [Misc]" becomes
    // "Fixed", while "Fixed [Misc] Wide" stays whole.
    const qsizetype bracket = name.indexOf(QLatin1String(" ["));
    return bracket < 0 || !name.endsWith(QLatin1Char(']')) ? name : name.left(bracket);
}
} // namespace

QStringList selectFontFamilies(const QList<FontFamilyInfo>& families)
{
    QStringList names;
    // The alias test looks at the stripped name, so a generic name with a foundry part is rejected
    // too.
    for (const FontFamilyInfo& family : families)
        if (family.Scalable && family.Latin && !family.Symbol && !isGenericAlias(withoutFoundry(family.Name)))
            names.append(withoutFoundry(family.Name));
    // Names differing only in case compare equal at first; the case-sensitive second test gives
    // them a fixed order, "Arial" before "arial", whatever order they came in.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    const auto sameFamily = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // unique() drops only neighbours, so it relies on the sort above having ignored case as well.
    // The first of each group survives, here "Arial".
    names.erase(std::unique(names.begin(), names.end(), sameFamily), names.end());
    return names;
}

QStringList installedFontFamilies()
{
    QList<FontFamilyInfo> families;
    for (const QString& name : QFontDatabase::families()) {
        // Private families are meant for the system's own use and should not be offered to users.
        if (QFontDatabase::isPrivateFamily(name))
            continue;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(name);
        families.append({ name, QFontDatabase::isScalable(name), systems.contains(QFontDatabase::Latin),
            systems.contains(QFontDatabase::Symbol) });
    }
    return selectFontFamilies(families);
}

} // namespace lumigal::dialogs
