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

// Texts reused from cell to cell, so that a large gallery does not allocate per image.
struct CellTexts {
    std::string url;
    std::string name;
};

void WriteCell(GalleryRun& run, const GalleryOptions& options, const std::string& prefix, std::string_view rel,
    std::int64_t size, CellTexts& texts)
{
    PageOutput& page = *run.PageFile;
    if (options.Column > 1) {
        if (run.ColumnIndex == 1) {
            page.Line("  <TR VAlign=bottom>");
            run.RowOpen = true;
        }
        page.Line("    <TD>");
    }

    texts.url.clear();
    AppendEscaped(texts.url, prefix, true);
    AppendEscaped(texts.url, rel, true);
    if (options.UsePreview) {
        page.Piece("      <A HREF=\"");
        page.Piece(texts.url);
        page.Line("\">");
    }
    page.Piece("      <img src=\"");
    page.Piece(texts.url);
    page.Piece("\"");
    if (options.UseWidth) {
        page.Piece(" width=");
        page.Piece(run.WidthText);
    }
    if (options.UseHeight) {
        page.Piece(" height=");
        page.Piece(run.HeightText);
    }
    if (options.UsePreview)
        page.Piece(" BORDER=\"0\"></A");
    page.Line("><br>");

    const bool shown = !options.HideImageName || !options.HideImageSize;
    if (shown && options.UseFont)
        page.Piece(DescriptionFontOpen(options.Font, run.DescriptionSize));
    if (!options.HideImageName) {
        texts.name.clear();
        AppendEscaped(texts.name, rel, false);
        page.Piece("      ");
        page.Piece(texts.name);
    }
    if (!options.HideImageSize) {
        page.Piece("&nbsp;&nbsp;");
        page.Piece(FormatSizeText(std::to_string(size)));
        page.Piece("&nbsp;byte");
    }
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
        CellTexts texts;
        for (std::size_t i = slice.Begin; i < slice.End; ++i) {
            if (options.UseAmount && PageIsFull(run, options)) {
                WritePageFooter(run, options);
                ++run.PageIndex;
                WritePageHeader(run, options);
            }
            const FoundFileInfo& info = found.FoundFileInfos()[i];
            const std::string_view rel = std::string_view(found.FoundFiles()[i]).substr(info.RelOffset);
            ++run.ImagesWritten;
            WriteCell(run, options, prefix, rel, info.Size, texts);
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
