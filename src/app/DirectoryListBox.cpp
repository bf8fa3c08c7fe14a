// SPDX-License-Identifier: MIT
#include "app/DirectoryListBox.h"

#include "app/Application.h"
#include "common/Error.h"
#include "common/PathRules.h"
#include "dialogs/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <cerrno>
#include <unistd.h>

namespace lumigal::app {
namespace {

// Shows one directory as an indented list and lets the user move through the tree. Each line
// stores its full path and its depth under the two item roles; the delegate turns the depth into
// an indent, and enterItem hands the path to setDirectory. That changes the process's directory
// first, then rebuilds all lines through refresh and finally emits directoryChanged, so a listener
// finds the list already up to date.
constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8;

/// Indents each line by its depth in the tree and keeps every line 16 pixels high.
class DirectoryLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        // Only the left edge moves, so icon, text and selection all start at the indent: a line at
        // level 3 begins 24 pixels in.
        indented.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * IndentPerLevel);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The hint grows by the same amount paint shifts the line, otherwise the end of a deep
        // name would not be counted in the width.
        size.setWidth(size.width() + index.data(LevelRole).toInt() * IndentPerLevel);
        size.setHeight(DirectoryListBox::LineHeight);
        return size;
    }
};

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new DirectoryLineDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(14, 14));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { enterItem(item); });

    const std::string start = paths::currentDirectory();
    // An empty result means the current directory could not be told, so the list falls back to the
    // root.
    m_directory = start.empty() ? QStringLiteral("/") : dialogs::fromNative(paths::normalizeStartDir(start));
    refresh();
}

QString DirectoryListBox::pathOf(const QListWidgetItem* item)
{
    return item ? item->data(PathRole).toString() : QString();
}

void DirectoryListBox::setDirectory(const QString& dir)
{
    // A relative dir is resolved against the directory shown, not against the process's current
    // one, which other code may have changed.
    const std::string path = paths::makeAbsoluteNormal(dialogs::toNative(dir), dialogs::toNative(m_directory));
    // This comes before any member changes, so a failure leaves both the list and m_directory as
    // they were.
    if (::chdir(path.c_str()) != 0)
        throw IoError::fromErrno("enter the directory", path, errno);
    m_directory = dialogs::fromNative(path);
    refresh();
    emit directoryChanged(m_directory);
}

void DirectoryListBox::refresh()
{
    // This deletes the items, so no item pointer obtained earlier may be used after a refresh.
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);

    // The path from "/" down to the directory itself.
    QStringList components = m_directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto* rootItem = new QListWidgetItem(openIcon, QStringLiteral("/"), this);
    rootItem->setData(PathRole, path);
    rootItem->setData(LevelRole, 0);
    // For "/" itself the loop below adds nothing and the root line stays the current one.
    QListWidgetItem* current = rootItem;
    int level = 0;
    for (const QString& component : components) {
        path = dialogs::fromNative(paths::joinPath(dialogs::toNative(path), dialogs::toNative(component)));
        current = new QListWidgetItem(openIcon, component, this);
        current->setData(PathRole, path);
        // For /home/pics the lines get levels 0, 1 and 2, and the subdirectories below them level
        // 3.
        current->setData(LevelRole, ++level);
    }

    // Without QDir::Hidden in the filter, hidden directories are left out. A directory that cannot
    // be read gives an empty list, so just its path lines show.
    const QFileInfoList subdirs
        = QDir(m_directory).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& subdir : subdirs) {
        auto* item = new QListWidgetItem(closedIcon, subdir.fileName(), this);
        item->setData(PathRole,
            dialogs::fromNative(paths::joinPath(dialogs::toNative(m_directory), dialogs::toNative(subdir.fileName()))));
        item->setData(LevelRole, level + 1);
    }

    // The line of the directory itself becomes current, not its first subdirectory.
    setCurrentItem(current);
    scrollToItem(current);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enterItem(currentItem());
        return;
    }
    // Shift+F10 opens the context menu wherever the Menu key does, as desktop users expect; the
    // menu appears at the current line, where the Menu key's menu appears too.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier
        && contextMenuPolicy() == Qt::CustomContextMenu) {
        const QListWidgetItem* item = currentItem();
        const QRect line = item ? visualItemRect(item) : QRect();
        emit customContextMenuRequested(line.isValid() ? line.center() : QPoint(0, 0));
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::enterItem(const QListWidgetItem* item)
{
    if (!item)
        return;
    // Copied out of the item because setDirectory rebuilds the list and deletes the item.
    const QString path = pathOf(item);
    runGuarded([&] { setDirectory(path); });
}

} // namespace lumigal::app
