#include "common/PathRules.h"
#include "gallery/FontMarkup.h"
#include "gallery/PageWriters.h"
#include "html/HtmlTool.h"

namespace lumigal {

namespace {

std::string BackgroundAttribute(const GalleryOptions& options)
{
    if (options.Backgroundpattern.empty())
        return {};
    // A relative name means a file beside the images.
    const std::string pattern = options.Backgroundpattern[0] == paths::Separator
        ? options.Backgroundpattern
        : paths::MakeAbsoluteNormal(options.Backgroundpattern, options.LastDir);
    const std::string url = paths::IsInsideDir(pattern, options.LastDir) ? RelativeToImageDir(pattern, options.LastDir)
                                                                         : "file://" + pattern;
    return "BACKGROUND=\"" + EscapeUrl(url) + "\" ";
}

void WriteTitleLine(PageOutput& page, const GalleryOptions& options)
{
    std::string title;
    if (options.UsePageCaption)
        title = EncodeHtml(options.PageCaption);
    if (!options.HideImageDir)
        title += " " + EncodeHtml(options.LastDir);
    page.Line("  <TITLE>" + title + "</TITLE>");
}

void WriteBodyTag(PageOutput& page, const GalleryOptions& options)
{
    page.Piece("<BODY " + BackgroundAttribute(options) + "BGCOLOR=#" + HtmlColorHex(options.Color) + " ");
    // A plain signed comparison of the whole value, so the blue byte weighs most.
    if (static_cast<std::int32_t>(options.Color) >= 8421504)
        page.Line("TEXT=\"#000000\" LINK=\"#000066\" VLINK=\"#666666\">");
    else
        page.Line("TEXT=\"#ffffff\" LINK=\"#ffff99\" VLINK=\"#999999\">");
}

void WriteCaptionBlock(PageOutput& page, const GalleryOptions& options)
{
    page.Line("  <H1>");
    if (options.UseTitleFont)
        page.Piece(TitleFontOpen(options.TitleFont));
    page.Line("    " + EncodeHtml(options.PageCaption));
    if (options.UseTitleFont)
        page.Line(TitleFontClose);
    page.Line("  </H1>");
}

void WriteDirectoryBlock(PageOutput& page, const GalleryOptions& options)
{
    page.Line("  <H2>");
    if (options.UseTitleFont)
        page.Line(TitleFontOpen(options.TitleFont));
    page.Line("    " + EscapeName(options.LastDir));
    if (options.UseTitleFont)
        page.Line(TitleFontClose);
    page.Line("  </H2>");
    page.Line("  <P>");
    page.Line("    <HR>");
}

} // namespace

void WritePageHeader(GalleryRun& run, const GalleryOptions& options)
{
    run.ColumnIndex = 1;
    const std::string name = run.PageIndex == 0 ? run.OutputName : PageFileName(run.OutputName, run.PageIndex);
    run.PageFile = std::make_unique<PageOutput>(name);
    PageOutput& page = *run.PageFile;

    page.Line("<HTML>");
    page.Line("<HEAD>");
    page.Line("  <meta name=\"GENERATOR\" content=\"Lumigal -&gt; HTML-File V 1.5 free\">");
    WriteTitleLine(page, options);
    page.Line("</HEAD>");
    WriteBodyTag(page, options);
    page.Line("<p>");
    page.Line("<CENTER>");
    if (options.UsePageCaption)
        WriteCaptionBlock(page, options);
    if (!options.HideImageDir)
        WriteDirectoryBlock(page, options);
    if (!options.Center)
        page.Line("</CENTER>");
    if (options.Column > 1 && run.PageIndex > 0) {
        page.Line("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"1\">");
        run.TableOpen = true;
    }
}

} // namespace lumigal
