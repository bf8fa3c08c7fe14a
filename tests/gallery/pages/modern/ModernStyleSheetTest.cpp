// SPDX-License-Identifier: MIT
// The style sheet of the modern pages: the whole sheet of the default options once, and what
// each option changes in it. The page tests leave the sheet to these.
#include "gallery/pages/modern/ModernStyleSheet.h"
#include "gallery/plan/RunPlan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace lumigal;

namespace {

// The only test that spells out the whole sheet. The option tests start from the sheet that the
// code returns for default options, so they would not notice a wrong default rule that their edits
// leave alone.
TEST(ModernStyleSheetTest, DefaultOptionsFollowTheVisitorsColourScheme)
{
    // With one column there is no gap to subtract, hence "0rem) / 1" in the grid rule; two columns
    // have one gap and give "1rem) / 2".
    EXPECT_EQ(modernStyleSheet(makeRunPlan(GalleryOptions {}), ""),
        ":root{color-scheme:light dark}\n"
        "body{margin:0;padding:1rem;background-color:#FFFFFF;color:#000000;font-family:system-ui,sans-serif;"
        "line-height:1.4}\n"
        "a{color:#000066}\n"
        "a:visited{color:#666666}\n"
        "a:focus-visible{outline:3px solid;outline-offset:3px}\n"
        "header{text-align:center}\n"
        "h1,h2{margin:.5rem 0;overflow-wrap:anywhere}\n"
        "main{display:grid;gap:1rem;grid-template-columns:repeat(auto-fill,minmax(min(100%,max(10rem,(100% - 0rem) / "
        "1)),1fr))}\n"
        "figure{margin:0;min-width:0;text-align:start}\n"
        "figure img{display:block;max-width:100%;height:auto;object-fit:contain}\n"
        "figure img:not([width]){width:100%;aspect-ratio:4/3}\n"
        "figcaption{margin-top:.25rem;overflow-wrap:anywhere}\n"
        ".size{white-space:nowrap}\n"
        "nav{display:flex;flex-wrap:wrap;justify-content:center;gap:.5rem 1rem;margin:1.5rem 0}\n"
        "nav [aria-current]{font-weight:bold;text-decoration:none}\n"
        "@media (prefers-color-scheme:dark){body{background-color:#121212;color:#EEEEEE}a{color:#9EC5FF}"
        "a:visited{color:#C9A8FF}}\n");
}

// One change to the default sheet: Old (which must occur once) becomes New, or with WholeLine
// the line holding Old does. Edits name only what an option changes, so that a change of the
// rest of the sheet fails the test above alone.
struct SheetEdit {
    const char* Old;
    // Replaces the text as it stands. With WholeLine the line's own LF is replaced too, so a new
    // line has to bring one, and an empty text removes the line without leaving a blank one.
    std::string New;
    bool WholeLine = false;
};

// Works on its own copy of the sheet and applies the edits in their order. Each search sees the
// result of the edits before it, so Old must still occur once after those.
std::string Edited(std::string sheet, const std::vector<SheetEdit>& edits)
{
    for (const SheetEdit& edit : edits) {
        const std::size_t at = sheet.find(edit.Old);
        // The second search starts one character further on and so finds any repeat, even an
        // overlapping one. An edit that does not fit is reported and skipped, and the rest are
        // still applied.
        if (at == std::string::npos || sheet.find(edit.Old, at + 1) != std::string::npos) {
            ADD_FAILURE() << "the default sheet holds \"" << edit.Old << "\" not exactly once";
            continue;
        }
        if (!edit.WholeLine) {
            sheet.replace(at, std::strlen(edit.Old), edit.New);
            continue;
        }
        // The line starts after the LF before the match, or at 0 for the first line, which has
        // none before it. The part replaced runs up to and including the next LF, so the line must
        // end with one.
        const std::size_t lineStart = sheet.rfind('\n', at) == std::string::npos ? 0 : sheet.rfind('\n', at) + 1;
        sheet.replace(lineStart, sheet.find('\n', at) + 1 - lineStart, edit.New);
    }
    return sheet;
}

// These two edits go together: once a background colour or pattern is chosen, the sheet no longer
// follows the visitor's light or dark setting, and both the first line and the dark rules
// disappear.
const SheetEdit NoColourScheme = { ":root{color-scheme:light dark}", "", true };
const SheetEdit NoDarkScheme = { "@media (prefers-color-scheme:dark)", "", true };

struct OptionCase {
    const char* Name;
    // A plain function pointer, which a lambda converts to only while it captures nothing.
    void (*Change)(GalleryOptions&);
    // Passed to modernStyleSheet on its own: the option holds the pattern as the user named it,
    // this is the address as seen from the page.
    const char* BackgroundUrl;
    std::vector<SheetEdit> Edits;
};

class ModernStyleSheetOptionTest : public testing::TestWithParam<OptionCase> { };

TEST_P(ModernStyleSheetOptionTest, ChangesOnlyItsOwnRules)
{
    GalleryOptions options;
    GetParam().Change(options);
    // Both sides come from the same function, so a case states nothing but the difference its
    // option makes, and any further change in the sheet fails it.
    EXPECT_EQ(modernStyleSheet(makeRunPlan(options), GetParam().BackgroundUrl),
        Edited(modernStyleSheet(makeRunPlan(GalleryOptions {}), ""), GetParam().Edits));
}

INSTANTIATE_TEST_SUITE_P(Options, ModernStyleSheetOptionTest,
    testing::Values(
        OptionCase { "BlackBackgroundTwoCentredColumnsAndCaptionFont",
            [](GalleryOptions& options) {
                options.Column = 2;
                options.Center = true;
                options.UseFont = true;
                // The colour has red in its lowest byte, so 0x0000FF becomes #FF0000. In the font
                // name the quote, "<", "/" and ">" become hex escapes, each ended by a space.
                // Without that space the "da" after the quote would be read as more hex digits.
                // Escaped like this, the name can close neither the string nor the style element.
                options.Font = FontSpec { .Name = "Ver\"dana</style>", .Size = 8, .Bold = true, .Color = 0x0000FF };
                // On black the sheet has to turn the text white and use lighter link colours,
                // which is why those rules are among the edits.
                options.Color = 0x000000;
            },
            "",
            { NoColourScheme, { "background-color:#FFFFFF;color:#000000", "background-color:#000000;color:#FFFFFF" },
                { "a{color:#000066}\na:visited{color:#666666}", "a{color:#FFFF99}\na:visited{color:#999999}" },
                { "(100% - 0rem) / 1)", "(100% - 1rem) / 2)" }, { "text-align:start", "text-align:center" },
                { "object-fit:contain}", "object-fit:contain;margin:0 auto}" },
                { ".size{",
                    "figcaption{font-family:\"Ver\\22 dana\\3C \\2F style\\3E \",sans-serif;font-size:8pt;"
                    "font-weight:bold;font-style:normal;color:#FF0000;}\n.size{" },
                NoDarkScheme } },
        OptionCase { "TitleFont",
            [](GalleryOptions& options) {
                // Only the fonts of the headings change. Both lines of the colour scheme stay,
                // since no background is chosen. Underline and strike-out share one
                // text-decoration, as a second declaration would override the first.
                options.UseTitleFont = true;
                options.TitleFont
                    = FontSpec { .Name = "Georgia", .Size = 20, .Italic = true, .Underline = true, .StrikeOut = true };
            },
            "",
            { { "main{",
                "h1,h2{font-family:\"Georgia\",sans-serif;font-size:20pt;font-weight:normal;font-style:italic;"
                "text-decoration:underline line-through;}\nmain{" } } },
        OptionCase { "BackgroundPattern", [](GalleryOptions& options) { options.BackgroundPattern = "tile.png"; },
            "../../pics/tile.png",
            { NoColourScheme,
                { "a{color:#000066}",
                    "body{background-image:url(\"\\2E \\2E \\2F \\2E \\2E \\2F pics\\2F tile\\2E png\")}\n"
                    "a{color:#000066}" },
                NoDarkScheme } },
        OptionCase { "NavigationFont",
            [](GalleryOptions& options) {
                // The rule is written for all links in the navigation with a normal weight. The
                // current page is still bold, because its attribute selector is more specific than
                // a selector of element names alone.
                options.UseNavFont = true;
                options.NavFont = FontSpec { .Name = "Arial", .Size = 14 };
            },
            "",
            { { "nav [aria-current]",
                "nav a{font-family:\"Arial\",sans-serif;font-size:14pt;font-weight:normal;font-style:normal;}\n"
                "nav [aria-current]" } } }),
    [](const testing::TestParamInfo<OptionCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
