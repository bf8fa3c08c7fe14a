// SPDX-License-Identifier: MIT
#include "gallery/pages/modern/ModernStyleSheet.h"

#include "gallery/pages/PageColors.h"
#include "html/WebText.h"

namespace lumigal {

// Builds the CSS of the modern pages from the plan's options, as one string to which
// modernStyleSheet appends rule after rule. Their order matters, since a later rule of equal
// specificity overrides an earlier one: the chosen title and caption fonts follow the general
// rules for the same elements, and the dark colours come last. Font names and the background link
// pass through web::cssString on their way in.
std::string cssColor(ColorValue color)
{
    return std::string("#").append(htmlColorHex(color));
}

std::string cssFont(const FontSpec& font)
{
    std::string css = "font-family:" + web::cssString(font.Name) + ",sans-serif;";
    if (font.Size > 0)
        css += "font-size:" + std::to_string(font.Size) + "pt;";
    // Normal weight is spelled out as well, since headings would otherwise keep the browser's
    // bold.
    css += font.Bold ? "font-weight:bold;" : "font-weight:normal;";
    css += font.Italic ? "font-style:italic;" : "font-style:normal;";
    // Both lines share one declaration, because a second text-decoration would replace the first.
    if (font.Underline || font.StrikeOut) {
        css += "text-decoration:";
        css += font.Underline && font.StrikeOut ? "underline line-through"
                                                : (font.Underline ? "underline" : "line-through");
        css += ";";
    }
    if (font.Color != Black)
        css += "color:" + cssColor(font.Color) + ";";
    return css;
}

bool followsColorScheme(const RunPlan& plan)
{
    return plan.Settings.Color == White && plan.BackgroundPattern.empty();
}

std::string modernStyleSheet(const RunPlan& plan, const std::string& backgroundUrl)
{
    const GalleryOptions& options = plan.Settings;
    // The same choice of text and link colours as the classic pages make.
    const bool darkText = wantsDarkText(options.Color);
    const bool scheme = followsColorScheme(plan);
    const std::string columns = std::to_string(options.Column);
    // Column columns have Column - 1 gaps of 1rem between them. With Column 4 and 67rem of room,
    // each column needs at least (67 - 3) / 4 = 16rem, so four fit. With 35rem the share is only
    // 8rem, the 10rem floor applies, and three fit: 3 * 10 + 2 = 32.
    const std::string gaps = std::to_string(options.Column - 1);

    std::string css;
    if (scheme)
        css += ":root{color-scheme:light dark}\n";
    css += "body{margin:0;padding:1rem;background-color:" + cssColor(options.Color)
        + ";color:" + (darkText ? "#000000" : "#FFFFFF") + ";font-family:system-ui,sans-serif;line-height:1.4}\n";
    if (!backgroundUrl.empty())
        css += "body{background-image:url(" + web::cssString(backgroundUrl) + ")}\n";
    css += std::string("a{color:") + (darkText ? "#000066" : "#FFFF99") + "}\n";
    css += std::string("a:visited{color:") + (darkText ? "#666666" : "#999999") + "}\n";
    css += "a:focus-visible{outline:3px solid;outline-offset:3px}\n";
    css += "header{text-align:center}\n";
    css += "h1,h2{margin:.5rem 0;overflow-wrap:anywhere}\n";
    if (options.UseTitleFont)
        css += "h1,h2{" + cssFont(options.TitleFont) + "}\n";
    // At most Column columns (each at least a Column-th of the width), fewer when a column
    // would fall below 10rem, and never wider than the screen.
    css += "main{display:grid;gap:1rem;grid-template-columns:repeat(auto-fill,minmax(min(100%,max(10rem,(100% - " + gaps
        + "rem) / " + columns + ")),1fr))}\n";
    css += std::string("figure{margin:0;min-width:0;text-align:") + (plan.Center ? "center" : "start") + "}\n";
    css += std::string("figure img{display:block;max-width:100%;height:auto;object-fit:contain")
        + (plan.Center ? ";margin:0 auto" : "") + "}\n";
    // A picture of unknown size gets a fixed box, so the page does not move while it loads.
    css += "figure img:not([width]){width:100%;aspect-ratio:4/3}\n";
    css += "figcaption{margin-top:.25rem;overflow-wrap:anywhere}\n";
    if (options.UseFont)
        css += "figcaption{" + cssFont(options.Font) + "}\n";
    css += ".size{white-space:nowrap}\n";
    css += "nav{display:flex;flex-wrap:wrap;justify-content:center;gap:.5rem 1rem;margin:1.5rem 0}\n";
    if (options.UseNavFont)
        css += "nav a{" + cssFont(options.NavFont) + "}\n";
    // The attribute selector outweighs "nav a", so the current page stays bold and without a line
    // whatever navigation font is chosen.
    css += "nav [aria-current]{font-weight:bold;text-decoration:none}\n";
    // These selectors weigh the same as the body and link rules above, so the block wins only by
    // standing after them.
    if (scheme)
        css += "@media (prefers-color-scheme:dark){body{background-color:#121212;color:#EEEEEE}a{color:#9EC5FF}"
               "a:visited{color:#C9A8FF}}\n";
    return css;
}

} // namespace lumigal
