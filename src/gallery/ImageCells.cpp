#include "common/PathRules.h"
#include "gallery/FontMarkup.h"
#include "gallery/PageWriters.h"
#include "html/HtmlTool.h"

namespace lumigal {

std::string FormatSizeText(const std::string& digits)
{
    if (digits.size() <= 3)
        return digits;
    return digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
}

std::string ImageUrlPrefix(const GalleryOptions& options)
{
    if (options.OuputFile.find(paths::Separator) == std::string::npos)
        return {};
    return "file://" + paths::JoinPath(options.LastDir, "");
}

namespace {

    void WriteCell(GalleryRun& run, const GalleryOptions& options, const std::string& prefix, const std::string& rel,
        std::int64_t size)
    {
        PageOutput& page = *run.PageFile;
        if (options.Column > 1) {
            if (run.ColumnIndex == 1) {
                page.Line("  <TR VAlign=bottom>");
                run.RowOpen = true;
            }
            page.Line("    <TD>");
        }

        const std::string url = EscapeUrl(prefix + rel);
        if (options.UsePreview)
            page.Line("      <A HREF=\"" + url + "\">");
        page.Piece("      <img src=\"" + url + "\"");
        if (options.UseWidth)
            page.Piece(" width=" + run.WidthText);
        if (options.UseHeight)
            page.Piece(" height=" + run.HeightText);
        if (options.UsePreview)
            page.Piece(" BORDER=\"0\"></A");
        page.Line("><br>");

        const bool shown = !options.HideImageName || !options.HideImageSize;
        if (shown && options.UseFont)
            page.Piece(DescriptionFontOpen(options.Font, run.DescriptionSize));
        if (!options.HideImageName)
            page.Piece("      " + EscapeName(rel));
        if (!options.HideImageSize)
            page.Piece("&nbsp;&nbsp;" + FormatSizeText(std::to_string(size)) + "&nbsp;byte");
        if (shown && options.UseFont)
            page.Piece(DescriptionFontClose);
        page.Line("<p>");

        if (options.Column > 1) {
            page.Line("    </TD>");
            ++run.ColumnIndex;
            if (run.ColumnIndex > static_cast<std::uint32_t>(options.Column) && run.RowOpen) {
                run.ColumnIndex = 1;
                page.Line("  </TR>");
                run.RowOpen = false;
            }
        }
    }

} // namespace

void WriteImageCells(GalleryRun& run, const GalleryOptions& options, const TFileFind& found, TFileFind::Slice slice)
{
    if (slice.End > slice.Begin) {
        run.ColumnIndex = 1;
        if (options.Column > 1) {
            run.PageFile->Line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
            run.TableOpen = true;
        }
        const std::string prefix = ImageUrlPrefix(options);
        for (std::size_t i = slice.Begin; i < slice.End; ++i) {
            if (options.UseAmount && PageIsFull(run, options)) {
                WritePageFooter(run, options);
                ++run.PageIndex;
                WritePageHeader(run, options);
            }
            const FoundFileInfo& info = found.FoundFileInfos()[i];
            const std::string rel = found.FoundFiles()[i].substr(info.RelOffset);
            ++run.ImagesWritten;
            WriteCell(run, options, prefix, rel, info.Size);
            if (run.Callbacks.ImageWritten)
                run.Callbacks.ImageWritten(run.ImagesWritten, run.TotalFound);
        }
    }
    if (run.TableOpen) {
        if (run.RowOpen) {
            run.PageFile->Line("  </TR>");
            run.RowOpen = false;
        }
        run.PageFile->Line("</TABLE>");
        run.TableOpen = false;
    }
}

} // namespace lumigal
