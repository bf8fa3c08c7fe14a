#include "common/PathRules.h"
#include "gallery/FontMarkup.h"
#include "gallery/PageWriters.h"
#include "html/HtmlTool.h"

#include "BuildConfig.h"

namespace lumigal {

namespace {

// Every page of a run lies in one folder. A relative page name is relative to the image
// directory, but the browser resolves a link from the page's own folder, so a link names the
// file alone; an absolute name stays whole.
std::string LinkTarget(const GalleryRun& run, std::uint64_t page)
{
    const std::string name = PageFileName(run.OutputName, page);
    if (name.empty() || name[0] == paths::Separator)
        return name;
    return name.substr(name.rfind(paths::Separator) + 1);
}

// One navigation link: the custom text (in the navigation font when chosen) or the arrow.
void WriteLink(PageOutput& page, const GalleryRun& run, const GalleryOptions& options, const std::string& target,
    bool useText, const std::string& text, const char* arrow)
{
    const std::string open = "    <A HREF=\"" + EscapeUrl(target) + "\">";
    if (!useText || text.empty()) {
        page.Line(open + "<B>" + arrow + "</B></A>");
    } else if (options.UseNavFont) {
        page.Piece(open);
        page.Piece(NavigationFontText(options.NavFont, run.NavigationSize, text));
        page.Line("</A>");
    } else {
        page.Line(open + "<B>" + EncodeHtml(text) + "</B></A>");
    }
}

void WriteNavigation(PageOutput& page, const GalleryRun& run, const GalleryOptions& options)
{
    const std::uint64_t k = run.PageIndex;
    page.Line("<P>");
    page.Line("<TABLE BORDER=\"0\" CELLSPACING=\"8\" CELLPADDING=\"8\" WIDTH=\"100%\">");
    page.Line("  <TR>");
    page.Line("    <TD width=\"50%\"><P ALIGN=Right>");
    if (k > 0)
        WriteLink(page, run, options, LinkTarget(run, k <= 1 ? 0 : k - 1), options.UsePreviousText,
            options.TextPreviousImageFile, "&lt;&lt;--");
    page.Line("   </TD>");
    page.Line("    <TD width=\"50%\">");
    if (PageIsFull(run, options) && run.ImagesWritten < run.TotalFound)
        WriteLink(
            page, run, options, LinkTarget(run, k + 1), options.UseNextText, options.TextNextImageFile, "--&gt;&gt;");
    page.Line("   </TD>");
    page.Line("  </TR>");
    page.Line("</TABLE>");
}

} // namespace

void WritePageFooter(GalleryRun& run, const GalleryOptions& options)
{
    PageOutput& page = *run.PageFile;
    if (run.TableOpen && (!options.UseAmount || PageIsFull(run, options))) {
        if (run.ColumnIndex != 1)
            page.Line("</TR>");
        page.Line("</TABLE>");
        run.TableOpen = false;
    }
    if (paths::IsInsideDir(run.OutputName, options.LastDir))
        run.OutputName = RelativeToImageDir(run.OutputName, options.LastDir);
    if (options.UseAmount && run.ImagesWritten >= options.Amount)
        WriteNavigation(page, run, options);
    if (options.Center)
        page.Line("</CENTER>");
    page.Line("</BODY>");
    page.Line(std::string("<!-- Created with Lumigal2HTML-File  Download: ") + config::DownloadUrl + " -->");
    page.Line("</HTML>");
    page.Commit();
    const std::string written = page.Target();
    run.PageFile.reset();
    if (run.Callbacks.PageWritten)
        run.Callbacks.PageWritten(written);
}

} // namespace lumigal
