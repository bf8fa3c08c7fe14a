#include "common/PathRules.h"
#include "gallery/FontMarkup.h"
#include "gallery/PageWriters.h"
#include "html/HtmlTool.h"

namespace lumigal {

namespace {

std::string backgroundAttribute(const GalleryOptions& options)
{
    if (options.BackgroundPattern.empty())
        return {};
    // A relative name means a file beside the images.
    const std::string pattern = options.BackgroundPattern[0] == paths::Separator
        ? options.BackgroundPattern
        : paths::makeAbsoluteNormal(options.BackgroundPattern, options.LastDir);
    const std::string url = paths::isInsideDir(pattern, options.LastDir) ? relativeToImageDir(pattern, options.LastDir)
                                                                         : "file://" + pattern;
    return "BACKGROUND=\"" + escapeUrl(url) + "\" ";
}

void writeTitleLine(PageOutput& page, const GalleryOptions& options)
{
    std::string title;
    if (options.UsePageCaption)
        title = encodeHtml(options.PageCaption);
    if (!options.HideImageDir)
        title += " " + encodeHtml(options.LastDir);
    page.Line("  <TITLE>" + title + "</TITLE>");
}

void writeBodyTag(PageOutput& page, const GalleryOptions& options)
{
    page.piece("<BODY " + backgroundAttribute(options) + "BGCOLOR=#" + htmlColorHex(options.Color) + " ");
    // A plain signed comparison of the whole value, so the blue byte weighs most.
    if (static_cast<std::int32_t>(options.Color) >= 8421504)
        page.Line("TEXT=\"#000000\" LINK=\"#000066\" VLINK=\"#666666\">");
    else
        page.Line("TEXT=\"#ffffff\" LINK=\"#ffff99\" VLINK=\"#999999\">");
}

void writeCaptionBlock(PageOutput& page, const GalleryOptions& options)
{
    page.Line("  <H1>");
    if (options.UseTitleFont)
        page.piece(titleFontOpen(options.TitleFont));
    page.Line("    " + encodeHtml(options.PageCaption));
    if (options.UseTitleFont)
        page.Line(TitleFontClose);
    page.Line("  </H1>");
}

void writeDirectoryBlock(PageOutput& page, const GalleryOptions& options)
{
    page.Line("  <H2>");
    if (options.UseTitleFont)
        page.Line(titleFontOpen(options.TitleFont));
    page.Line("    " + escapeName(options.LastDir));
    if (options.UseTitleFont)
        page.Line(TitleFontClose);
    page.Line("  </H2>");
    page.Line("  <P>");
    page.Line("    <HR>");
}

} // namespace

void writePageHeader(GalleryRun& run, const GalleryOptions& options)
{
    run.ColumnIndex = 1;
    const std::string name = run.PageIndex == 0 ? run.OutputName : pageFileName(run.OutputName, run.PageIndex);
    run.PageFile = std::make_unique<PageOutput>(name);
    PageOutput& page = *run.PageFile;

    page.Line("<HTML>");
    page.Line("<HEAD>");
    page.Line("  <meta name=\"GENERATOR\" content=\"Lumigal -&gt; HTML-File V 1.5 free\">");
    writeTitleLine(page, options);
    page.Line("</HEAD>");
    writeBodyTag(page, options);
    page.Line("<p>");
    page.Line("<CENTER>");
    if (options.UsePageCaption)
        writeCaptionBlock(page, options);
    if (!options.HideImageDir)
        writeDirectoryBlock(page, options);
    if (!options.Center)
        page.Line("</CENTER>");
    if (options.Column > 1 && run.PageIndex > 0) {
        page.Line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
        run.TableOpen = true;
    }
}

} // namespace lumigal
