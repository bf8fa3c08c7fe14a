// SPDX-License-Identifier: MIT
#include "gallery/site/SiteAlbums.h"

#include "common/PathRules.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace lumigal {

namespace {

// The albums as they are found, before they are put in the order of the pages.
class AlbumTree {
public:
    AlbumTree() { m_albums.push_back(Found { SiteAlbum {}, Unplaced }); }

    void add(const ShownPhoto& photo, std::string_view folder, std::size_t position)
    {
        const std::size_t album = find(folder);
        m_albums[album].Album.Photos.push_back(photo);
        for (std::size_t at = album;; at = m_albums[at].Album.Parent) {
            Found& found = m_albums[at];
            ++found.Album.PhotoCount;
            found.First = std::min(found.First, position);
            if (at == 0)
                break;
        }
    }

    // Every album's albums in order, then the list with each album before those below it.
    std::vector<SiteAlbum> ordered(std::int32_t sort)
    {
        for (Found& found : m_albums) {
            std::vector<std::size_t>& below = found.Album.Albums;
            std::sort(below.begin(), below.end(), [&](std::size_t a, std::size_t b) {
                if (sort != SortByName)
                    return m_albums[a].First < m_albums[b].First;
                return naturalLess(
                    paths::fileName(m_albums[a].Album.Folder), paths::fileName(m_albums[b].Album.Folder));
            });
        }
        // Each album, then those below it in their order: over a stack of its own rather than
        // the call stack, which a chain of thousands of folders would overflow.
        std::vector<std::size_t> order; // old places in the new order
        order.reserve(m_albums.size());
        std::vector<std::size_t> placeOf(m_albums.size());
        std::vector<std::size_t> next { 0 };
        while (!next.empty()) {
            const std::size_t at = next.back();
            next.pop_back();
            placeOf[at] = order.size();
            order.push_back(at);
            const std::vector<std::size_t>& below = m_albums[at].Album.Albums;
            next.insert(next.end(), below.rbegin(), below.rend());
        }
        std::vector<SiteAlbum> albums;
        albums.reserve(order.size());
        for (const std::size_t at : order) {
            SiteAlbum album = std::move(m_albums[at].Album);
            album.Parent = placeOf[album.Parent];
            for (std::size_t& below : album.Albums)
                below = placeOf[below];
            albums.push_back(std::move(album));
        }
        return albums;
    }

private:
    static constexpr std::size_t Unplaced = std::numeric_limits<std::size_t>::max();

    struct Found {
        SiteAlbum Album;
        std::size_t First; ///< the place of its first photo, in it or below
    };

    // The album of folder, made with every missing album above it: up to the nearest known
    // one, then down from there.
    std::size_t find(std::string_view folder)
    {
        std::vector<std::string_view> missing; // the nearest first
        std::size_t at = 0;
        for (std::string_view up = folder; !up.empty(); up = paths::parentDir(up)) {
            if (const auto known = m_places.find(std::string(up)); known != m_places.end()) {
                at = known->second;
                break;
            }
            missing.push_back(up);
        }
        for (auto down = missing.rbegin(); down != missing.rend(); ++down) {
            const std::size_t parent = at;
            at = m_albums.size();
            m_albums.push_back(Found { SiteAlbum { std::string(*down), parent, {}, {}, 0 }, Unplaced });
            m_albums[parent].Album.Albums.push_back(at);
            m_places.emplace(std::string(*down), at);
        }
        return at;
    }

    std::vector<Found> m_albums;
    std::unordered_map<std::string, std::size_t> m_places;
};

} // namespace

std::vector<SiteAlbum> siteAlbums(const FileSearch& search, const std::vector<PhotoGroup>& groups, std::int32_t sort)
{
    AlbumTree tree;
    std::string path; // reused from photo to photo
    std::size_t position = 0;
    for (const PhotoGroup& group : groups) {
        for (const ShownPhoto& photo : group) {
            path.clear();
            search.appendRelativePath(photo.Found, path);
            tree.add(photo, paths::parentDir(path), position++);
        }
    }
    return tree.ordered(sort);
}

std::string albumPageFolder(const SiteAlbum& album)
{
    if (album.Folder.empty())
        return {};
    return std::string(SiteAlbumsFolder) + "/" + album.Folder + "/";
}

std::vector<std::optional<ShownPhoto>> albumCovers(
    const std::vector<SiteAlbum>& albums, const std::function<bool(const ShownPhoto& photo)>& hasThumbnail)
{
    std::vector<std::optional<ShownPhoto>> covers(albums.size());
    // Every album comes before those below it: from the last to the first, the albums below
    // each one have their covers by its turn, so each photo and album is looked at once.
    for (std::size_t album = albums.size(); album-- > 0;) {
        std::optional<ShownPhoto>& cover = covers[album];
        for (const ShownPhoto& photo : albums[album].Photos) {
            if (hasThumbnail(photo)) {
                cover = photo;
                break;
            }
        }
        for (std::size_t b = 0; !cover && b < albums[album].Albums.size(); ++b)
            cover = covers[albums[album].Albums[b]];
    }
    return covers;
}

} // namespace lumigal
