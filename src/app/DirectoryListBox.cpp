#include "app/DirectoryListBox.h"

#include "app/Application.h"
#include "common/Error.h"
#include "common/PathRules.h"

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

constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8;

std::string ToNative(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

/// Indents each line by its depth in the tree and keeps every line 16 pixels high.
class DirectoryLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + index.data(LevelRole).toInt() * IndentPerLevel);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(size.width() + index.data(LevelRole).toInt() * IndentPerLevel);
        size.setHeight(TDirectoryListBox::LineHeight);
        return size;
    }
};

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new DirectoryLineDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(14, 14));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Enter(item); });

    const std::string start = paths::currentDirectory();
    m_directory = start.empty() ? QStringLiteral("/") : FromNative(paths::normalizeStartDir(start));
    update();
}

QString TDirectoryListBox::PathOf(const QListWidgetItem* item)
{
    return item ? item->data(PathRole).toString() : QString();
}

void TDirectoryListBox::SetDirectory(const QString& dir)
{
    const std::string path = paths::makeAbsoluteNormal(ToNative(dir), ToNative(m_directory));
    if (::chdir(path.c_str()) != 0)
        throw IoError::fromErrno("enter the directory", path, errno);
    m_directory = FromNative(path);
    update();
    emit DirectoryChanged(m_directory);
}

void TDirectoryListBox::update()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);

    // The path from "/" down to the directory itself.
    QStringList components = m_directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto* rootItem = new QListWidgetItem(openIcon, QStringLiteral("/"), this);
    rootItem->setData(PathRole, path);
    rootItem->setData(LevelRole, 0);
    QListWidgetItem* current = rootItem;
    int level = 0;
    for (const QString& component : components) {
        path = FromNative(paths::joinPath(ToNative(path), ToNative(component)));
        current = new QListWidgetItem(openIcon, component, this);
        current->setData(PathRole, path);
        current->setData(LevelRole, ++level);
    }

    const QFileInfoList subdirs
        = QDir(m_directory).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& subdir : subdirs) {
        auto* item = new QListWidgetItem(closedIcon, subdir.fileName(), this);
        item->setData(PathRole, FromNative(paths::joinPath(ToNative(m_directory), ToNative(subdir.fileName()))));
        item->setData(LevelRole, level + 1);
    }

    setCurrentItem(current);
    scrollToItem(current);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Enter(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::Enter(const QListWidgetItem* item)
{
    if (!item)
        return;
    const QString path = PathOf(item);
    RunGuarded([&] { SetDirectory(path); });
}

} // namespace lumigal::app
