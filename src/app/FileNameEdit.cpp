// SPDX-License-Identifier: MIT
#include "app/FileNameEdit.h"

#include "app/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringList>
#include <QToolButton>

namespace lumigal::app {

// Walks the parts in pairs: "Pictures (*.jpg)|*.jpg;*.gif" gives "Pictures (*.jpg *.gif)", since
// the bracketed end is cut off and then rebuilt from the patterns.
QString qtFileFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // The bound i + 1 drops a last description that has no patterns; an empty string splits into
    // one part and so gives an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // With open > 0 a description that is nothing but "(...)" stays as it is instead of
        // becoming empty.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
        filters << description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QLatin1String(";;"));
}

QString quotedFileName(const QString& name)
{
    return name.contains(QLatin1Char(' ')) ? QLatin1Char('"') + name + QLatin1Char('"') : name;
}

QString unquotedFileName(const QString& text)
{
    // A lone quote both starts and ends the text; the length check keeps it from being taken for a
    // pair.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

FileNameEdit::FileNameEdit(dialogs::FileDialogKind kind, const QString& dialogTitle, const QString& filterPairs,
    int buttonWidth, QWidget* parent)
    : QLineEdit(parent)
    , m_kind(kind)
    , m_title(dialogTitle)
    , m_filter(qtFileFilter(filterPairs))
    , m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("…"));
    m_button->setToolTip(dialogTitle + QStringLiteral(" (Alt+Down)"));
    m_button->setCursor(Qt::ArrowCursor);
    // Without focus of its own, the button leaves the focus in the edit when it is clicked, so the
    // click does not end the editing.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setFixedWidth(buttonWidth);
    // The button lies on top of the edit as its child; the right margin keeps the text from
    // running under it.
    setTextMargins(0, 0, buttonWidth, 0);
    connect(m_button, &QToolButton::clicked, this, guarded([this] { browse(); }));
    // A typed name with a blank gets its quotes when the user leaves the field.
    connect(this, &QLineEdit::editingFinished, this, [this] { setFileName(fileName()); });
}

QString FileNameEdit::fileName() const
{
    return unquotedFileName(text());
}

void FileNameEdit::setFileName(const QString& name)
{
    const QString shown = quotedFileName(name);
    // setText moves the cursor and clears the undo history, so an unchanged text is left alone.
    if (shown != text())
        setText(shown);
}

void FileNameEdit::browse()
{
    const QString current = fileName();
    // A relative name is resolved against the current directory: "a.html" in /data starts the
    // dialog at /data/a.html.
    const QString start = current.isEmpty() ? QDir::currentPath() : QFileInfo(current).absoluteFilePath();
    const QString chosen = dialogs::currentDesktop().chooseFile(window(), m_kind, m_title, m_filter, start);
    if (!chosen.isEmpty()) {
        setFileName(QDir::cleanPath(chosen));
        setFocus();
    }
}

void FileNameEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // F4 counts only without modifiers, which leaves Alt+F4 to the base class.
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        runGuarded([this] { browse(); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FileNameEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // No layout manages the button, so each resize has to move it back to the right edge and give
    // it the full height.
    m_button->setGeometry(width() - m_button->width(), 0, m_button->width(), height());
}

} // namespace lumigal::app
