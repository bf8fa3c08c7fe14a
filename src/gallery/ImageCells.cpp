#include "common/PathRules.h"
#include "gallery/FontMarkup.h"
#include "gallery/PageWriters.h"
#include "html/HtmlTool.h"

namespace lumigal {

std::string formatSizeText(const std::string& digits)
{
    if (digits.size() <= 3)
        return digits;
    return digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
}

std::string imageUrlPrefix(const GalleryOptions& options)
{
    if (options.OutputFile.find(paths::Separator) == std::string::npos)
        return {};
    return "file://" + paths::joinPath(options.LastDir, "");
}

namespace {

// Texts reused from cell to cell, so that a large gallery does not allocate per image.
struct CellTexts {
    std::string url;
    std::string name;
};

void writeCell(GalleryRun& run, const GalleryOptions& options, const std::string& prefix, std::string_view rel,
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
    appendEscaped(texts.url, prefix, true);
    appendEscaped(texts.url, rel, true);
    if (options.UsePreview) {
        page.piece("      <A HREF=\"");
        page.piece(texts.url);
        page.Line("\">");
    }
    page.piece("      <img src=\"");
    page.piece(texts.url);
    page.piece("\"");
    if (options.UseWidth) {
        page.piece(" width=");
        page.piece(run.WidthText);
    }
    if (options.UseHeight) {
        page.piece(" height=");
        page.piece(run.HeightText);
    }
    if (options.UsePreview)
        page.piece(" BORDER=\"0\"></A");
    page.Line("><br>");

    const bool shown = !options.HideImageName || !options.HideImageSize;
    if (shown && options.UseFont)
        page.piece(descriptionFontOpen(options.Font, run.DescriptionSize));
    if (!options.HideImageName) {
        texts.name.clear();
        appendEscaped(texts.name, rel, false);
        page.piece("      ");
        page.piece(texts.name);
    }
    if (!options.HideImageSize) {
        page.piece("&nbsp;&nbsp;");
        page.piece(formatSizeText(std::to_string(size)));
        page.piece("&nbsp;byte");
    }
    if (shown && options.UseFont)
        page.piece(DescriptionFontClose);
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

void writeImageCells(GalleryRun& run, const GalleryOptions& options, const FileSearch& found, FileSearch::Slice slice)
{
    if (slice.End > slice.Begin) {
        run.ColumnIndex = 1;
        if (options.Column > 1) {
            run.PageFile->Line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
            run.TableOpen = true;
        }
        const std::string prefix = imageUrlPrefix(options);
        CellTexts texts;
        for (std::size_t i = slice.Begin; i < slice.End; ++i) {
            if (options.UseAmount && pageIsFull(run, options)) {
                writePageFooter(run, options);
                ++run.PageIndex;
                writePageHeader(run, options);
            }
            const FoundFileInfo& info = found.foundFileInfos()[i];
            const std::string_view rel = std::string_view(found.foundFiles()[i]).substr(info.RelOffset);
            ++run.ImagesWritten;
            writeCell(run, options, prefix, rel, info.Size, texts);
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
