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
std::string linkTarget(const GalleryRun& run, std::uint64_t page)
{
    const std::string name = pageFileName(run.OutputName, page);
    if (name.empty() || name[0] == paths::Separator)
        return name;
    return name.substr(name.rfind(paths::Separator) + 1);
}

// One navigation link: the custom text (in the navigation font when chosen) or the arrow.
void writeLink(PageOutput& page, const GalleryRun& run, const GalleryOptions& options, const std::string& target,
    bool useText, const std::string& text, const char* arrow)
{
    const std::string open = "    <A HREF=\"" + escapeUrl(target) + "\">";
    if (!useText || text.empty()) {
        page.Line(open + "<B>" + arrow + "</B></A>");
    } else if (options.UseNavFont) {
        page.piece(open);
        page.piece(navigationFontText(options.NavFont, run.NavigationSize, text));
        page.Line("</A>");
    } else {
        page.Line(open + "<B>" + encodeHtml(text) + "</B></A>");
    }
}

void writeNavigation(PageOutput& page, const GalleryRun& run, const GalleryOptions& options)
{
    const std::uint64_t k = run.PageIndex;
    page.Line("<P>");
    page.Line("<TABLE BORDER=\"0\" CELLSPACING=\"8\" CELLPADDING=\"8\" WIDTH=\"100%\">");
    page.Line("  <TR>");
    page.Line("    <TD width=\"50%\"><P ALIGN=Right>");
    if (k > 0)
        writeLink(page, run, options, linkTarget(run, k <= 1 ? 0 : k - 1), options.UsePreviousText,
            options.TextPreviousImageFile, "&lt;&lt;--");
    page.Line("   </TD>");
    page.Line("    <TD width=\"50%\">");
    if (pageIsFull(run, options) && run.ImagesWritten < run.TotalFound)
        writeLink(
            page, run, options, linkTarget(run, k + 1), options.UseNextText, options.TextNextImageFile, "--&gt;&gt;");
    page.Line("   </TD>");
    page.Line("  </TR>");
    page.Line("</TABLE>");
}

} // namespace

void writePageFooter(GalleryRun& run, const GalleryOptions& options)
{
    PageOutput& page = *run.PageFile;
    if (run.TableOpen && (!options.UseAmount || pageIsFull(run, options))) {
        if (run.ColumnIndex != 1)
            page.Line("</TR>");
        page.Line("</TABLE>");
        run.TableOpen = false;
    }
    if (paths::isInsideDir(run.OutputName, options.LastDir))
        run.OutputName = relativeToImageDir(run.OutputName, options.LastDir);
    if (options.UseAmount && run.ImagesWritten >= options.Amount)
        writeNavigation(page, run, options);
    if (options.Center)
        page.Line("</CENTER>");
    page.Line("</BODY>");
    page.Line(std::string("<!-- Created with Lumigal2HTML-File  Download: ") + config::DownloadUrl + " -->");
    page.Line("</HTML>");
    page.commit();
    const std::string written = page.target();
    run.PageFile.reset();
    if (run.Callbacks.PageWritten)
        run.Callbacks.PageWritten(written);
}

} // namespace lumigal
