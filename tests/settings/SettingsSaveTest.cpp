// SPDX-License-Identifier: MIT
#include "settings/Settings.h"

#include "ScratchDir.h"
#include "common/Error.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

namespace lumigal {
namespace {

using test::ScratchDir;

// What a first start with the given image directory writes when it is closed at once.
std::string defaultFileText(const std::string& lastDir)
{
    // The expected text is spelled out as a literal instead of being built from the settings, so a
    // changed default, key spelling or section order shows up as a difference. The callers compare
    // it byte for byte, and therefore OuputFile must stay spelled this way here.
    std::string text = "[Main]\nOuputFile=images.html\nLastDir=" + lastDir
        + "\nBackgroundpattern=\n\n"
          "[Pictures]\nJPG=1\nJPEG=1\nGIF=1\nPNG=1\nUseWidth=0\nUseHeight=0\nPixelWidth=100\nPixelHeight=100\n"
          "UseAmount=0\nUsePreview=0\nAmount=12\nCenter=0\n\n"
          "[Color]\nWebSafe=1\nValue=16777215\n\n"
          "[Pages]\nUsePreviousText=0\nUseNextText=0\nTextPreviousImageFile=Previous page\n"
          "TextNextImageFile=Next page\n\n"
          "[Misc]\nColumn=1\nIncludeSubDirs=0\nHideImageName=0\nHideImageSize=0\nHideImageDir=0\n"
          "PageCaption=Images:\nUsePageCaption=1\n\n"
          "[Fonts]\nUseFont=0\nUseNavFont=0\nUseTitleFont=0\nFont=Arial\nFontsize=12\nFontBold=0\nFontItalic=0\n"
          "FontUnderline=0\nFontStrikeOut=0\nNavFont=Arial\nNavFontsize=14\nNavFontBold=0\nNavFontItalic=0\n"
          "NavFontUnderline=0\nNavFontStrikeOut=0\nTitleFont=Arial\nTitleFontSize=14\n\n"
          "[DirHistory]\n";
    // An empty history still fills all ten slots: the lines run from "1=" to "10=", each without a
    // value.
    for (int i = 1; i <= 10; ++i)
        text += std::to_string(i) + "=\n";
    return text
        + "\n[Thumbnails]\nCreate=0\nSize=200\nQuality=85\nFolder=thumbs\nMaxPixels=100000000\n\n[Web]\nStyle=0\n"
          "\n[Formats]\nWEBP=0\nHEIC=0\nAVIF=0\n";
}

// LastDir is the one field that departs from a default-constructed StoredSettings, so a test shows
// just the fields it changes itself.
StoredSettings defaultSettings(const std::string& lastDir)
{
    StoredSettings settings;
    settings.Options.LastDir = lastDir;
    return settings;
}

// Checks the text twice: as settingsFileText builds it in memory, and as saveSettings writes it to
// a path where no file exists yet. Both must give the same bytes.
TEST(SettingsSaveTest, FileWrittenFromNothingHoldsTheSectionsInTheirFirstWriteOrder)
{
    EXPECT_EQ(settingsFileText(defaultSettings("/home/ann")), defaultFileText("/home/ann"));
    ScratchDir dir;
    saveSettings(dir.path("Lumigal.Ini"), defaultSettings("/home/ann"));
    EXPECT_EQ(ScratchDir::readFile(dir.path("Lumigal.Ini")), defaultFileText("/home/ann"));
}

// Saving over an existing file merges into it. Its comment, unknown key, foreign section, section
// order and CRLF line ends stay, known keys get new values where they stand, missing keys join the
// end of their section, and missing sections follow at the end of the file.
TEST(SettingsSaveTest, SavesInPlaceKeepingWhatTheProgramDoesNotKnow)
{
    ScratchDir dir;
    // Sections stand in another order than a first write gives them, and [main] and lastdir are in
    // lower case to show that names match regardless of case.
    const std::string path = dir.writeFile("Lumigal.Ini",
        "; kept "
        "comment\r\n[Misc]\r\nColumn=7\r\nPlugin=on\r\n\r\n[Foreign]\r\nkey=value\r\n[main]\r\nlastdir=/x\r\n");
    StoredSettings settings = defaultSettings("/home/ann");
    // Column already has a line in the file, so its 7 must become 3 in place. UseWidth has none,
    // so its 1 must appear in the newly added [Pictures] section.
    settings.Options.Column = 3;
    settings.Options.UseWidth = true;
    settings.History[0] = "/home/ann";
    saveSettings(path, settings);

    // History index 0 is stored under key 1, so the filled entry is written out here and the loop
    // adds the empty ones from 2 on.
    std::string history = "[DirHistory]\r\n1=/home/ann\r\n";
    for (int i = 2; i <= 10; ++i)
        history += std::to_string(i) + "=\r\n";
    // In [main] the header keeps its lower case while the key line is rewritten: "lastdir=/x"
    // becomes "LastDir=/home/ann" and stays first, with OuputFile and Backgroundpattern after it.
    // In [Misc] the added keys go after Plugin=on but before the blank line that ends the section.
    EXPECT_EQ(ScratchDir::readFile(path),
        "; kept comment\r\n[Misc]\r\nColumn=3\r\nPlugin=on\r\nIncludeSubDirs=0\r\nHideImageName=0\r\n"
        "HideImageSize=0\r\nHideImageDir=0\r\nPageCaption=Images:\r\nUsePageCaption=1\r\n\r\n"
        "[Foreign]\r\nkey=value\r\n[main]\r\nLastDir=/home/"
        "ann\r\nOuputFile=images.html\r\nBackgroundpattern=\r\n\r\n"
        "[Pictures]\r\nJPG=1\r\nJPEG=1\r\nGIF=1\r\nPNG=1\r\nUseWidth=1\r\nUseHeight=0\r\nPixelWidth=100\r\n"
        "PixelHeight=100\r\nUseAmount=0\r\nUsePreview=0\r\nAmount=12\r\nCenter=0\r\n\r\n"
        "[Color]\r\nWebSafe=1\r\nValue=16777215\r\n\r\n"
        "[Pages]\r\nUsePreviousText=0\r\nUseNextText=0\r\nTextPreviousImageFile=Previous page\r\n"
        "TextNextImageFile=Next page\r\n\r\n"
        "[Fonts]\r\nUseFont=0\r\nUseNavFont=0\r\nUseTitleFont=0\r\nFont=Arial\r\nFontsize=12\r\nFontBold=0\r\n"
        "FontItalic=0\r\nFontUnderline=0\r\nFontStrikeOut=0\r\nNavFont=Arial\r\nNavFontsize=14\r\nNavFontBold=0\r\n"
        "NavFontItalic=0\r\nNavFontUnderline=0\r\nNavFontStrikeOut=0\r\nTitleFont=Arial\r\nTitleFontSize=14\r\n\r\n"
            + history
            + "\r\n[Thumbnails]\r\nCreate=0\r\nSize=200\r\nQuality=85\r\nFolder=thumbs\r\nMaxPixels=100000000\r\n\r\n["
              "Web]\r\nStyle=0\r\n\r\n[Formats]\r\nWEBP=0\r\nHEIC=0\r\nAVIF=0\r\n");
}

// A full round trip through a file. The values differ from the defaults, so a key that is dropped
// or mixed up with another breaks the final comparison.
TEST(SettingsSaveTest, WhatIsSavedLoadsBack)
{
    ScratchDir dir;
    // This folder differs from the "/" handed to loadSettings below, so equality shows that
    // LastDir came from the file.
    StoredSettings settings = defaultSettings(dir.makeDir("pics"));
    // A reference, so that the assignments below change the settings that get saved.
    GalleryOptions& o = settings.Options;
    o.OutputFile = "/elsewhere/g.html";
    // The three bytes 12, 34 and 56 all differ, so swapping two of them on just one side of the
    // trip would be noticed.
    o.Color = 0x123456;
    o.Column = 24;
    o.PageCaption = "\"Caf\xC3\xA9\" & more";
    // The style flags alternate, and NavFont has the opposite pattern, so a flag stored under its
    // neighbour's key or the other font's key would not compare equal.
    o.Font = FontSpec { "Verdana", 36, true, false, true, false };
    o.NavFont = FontSpec { "Times New Roman", 8, false, true, false, true };
    // Just name and size are set, because the file has no style keys for the title font.
    o.TitleFont = FontSpec { "Courier New", 18 };
    // The gap is deliberate: "/c" must come back at index 2 and not move up into the empty entry.
    settings.History = { "/a", "", "/c" };
    saveSettings(dir.path("s.ini"), settings);
    StoredSettings loaded = loadSettings(dir.path("s.ini"), "/");
    // Quotation marks inside a text survive.
    EXPECT_EQ(loaded.Options.PageCaption, "\"Caf\xC3\xA9\" & more");
    EXPECT_EQ(loaded, settings);
}

// Some fields exist in memory but have no key in the written file. They are lost on saving and
// come back as defaults.
TEST(SettingsSaveTest, StylesAndColoursThatAreNotStoredStayUnwritten)
{
    StoredSettings settings = defaultSettings("/");
    settings.Options.TitleFont = FontSpec { "Arial", 14, true, true, true, true, 0x0000FF };
    settings.Options.Font.Color = 0x00FF00;
    const IniFile ini = IniFile::parse(settingsFileText(settings));
    EXPECT_FALSE(ini.rawValue("Fonts", "TitleFontBold"));
    // This key is one that isKnownSettingsKey accepts, yet a file written from nothing does not
    // contain it.
    EXPECT_FALSE(ini.rawValue("Thumb", "NameExtensionPrev"));
    // All four style flags and the colour set above are gone, leaving what a FontSpec of name and
    // size alone holds.
    EXPECT_EQ(loadSettings(ini, "/").Options.TitleFont, (FontSpec { "Arial", 14 }));
    EXPECT_EQ(loadSettings(ini, "/").Options.Font.Color, Black);
}

TEST(SettingsSaveTest, AnUnreadableFileIsNotReplaced)
{
    ScratchDir dir;
    // A folder under the settings file's name gives a path that exists but cannot be read as a
    // file, whichever user runs the test.
    dir.makeDir("Lumigal.Ini");
    EXPECT_THROW(saveSettings(dir.path("Lumigal.Ini"), defaultSettings("/")), SettingsError);
    EXPECT_THROW(loadSettings(dir.path("Lumigal.Ini"), "/"), SettingsError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("Lumigal.Ini")));
}

TEST(SettingsSaveTest, AReadOnlyFileIsRefusedNamingItAndStaysAsItWas)
{
    // Mode 0444 counts as read-only for every user, the superuser (who runs CI) included.
    ScratchDir dir;
    const std::string path = dir.writeFile("Lumigal.Ini", "[Misc]\nColumn=7\n");
    // Without an option, permissions() replaces the whole mode, so no write bit is left for
    // anyone.
    std::filesystem::permissions(path,
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    // Written as try and catch because the message is checked too, which EXPECT_THROW cannot do.
    try {
        saveSettings(path, defaultSettings("/"));
        FAIL() << "a read-only settings file was replaced";
    } catch (const SettingsError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot save the settings file \"" + path + "\": it is read-only");
    }
    EXPECT_EQ(ScratchDir::readFile(path), "[Misc]\nColumn=7\n");
    // Adding the owner's write bit keeps the read bits, turning 0444 into 0644. The same save must
    // then succeed, and Column goes from the file's 7 to the default 1.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    saveSettings(path, defaultSettings("/"));
    EXPECT_EQ(loadSettings(path, "/").Options.Column, 1);
}

TEST(SettingsPathTest, LiesInTheUsersConfigurationDirectory)
{
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, since the pointer from getenv may no longer be valid after
    // it. Later savedConfig is only tested for null.
    const std::string saved = savedConfig ? savedConfig : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    EXPECT_EQ(defaultSettingsPath(), "/tmp/conf/Lumigal.Ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(defaultSettingsPath(), "/home/ann/.config/Lumigal.Ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(defaultSettingsPath(), "/home/ann/.config/Lumigal.Ini");
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

// Lookup ignores case but needs the full name: "misc" and "column" are found, "Colum" is not.
// History keys end at 10, matching the ten lines written.
TEST(SettingsKeysTest, KnowsEveryKeyItReads)
{
    EXPECT_TRUE(isKnownSettingsKey("misc", "column"));
    EXPECT_TRUE(isKnownSettingsKey("Thumb", "NameExtensionPrev"));
    EXPECT_TRUE(isKnownSettingsKey("DirHistory", "10"));
    EXPECT_FALSE(isKnownSettingsKey("DirHistory", "11"));
    EXPECT_FALSE(isKnownSettingsKey("Fonts", "TitleFontBold"));
    EXPECT_FALSE(isKnownSettingsKey("Misc", "Colum"));
}

TEST(SettingsSaveTest, PageStyleLivesInTheWebSectionAfterTheHistory)
{
    StoredSettings settings = defaultSettings("/home/ann");
    settings.Options.Style = ModernStyle;
    const std::string text = settingsFileText(settings);
    // Taking everything from "[Web]" to the end also proves that [Formats] is the one section
    // after it.
    EXPECT_EQ(text.substr(text.find("[Web]")), "[Web]\nStyle=1\n\n[Formats]\nWEBP=0\nHEIC=0\nAVIF=0\n");

    ScratchDir dir;
    // A number that stands for no style still loads: 7 gives ModernStyle, the style that is
    // written as 1.
    const std::string path = dir.writeFile("s.ini", "[Web]\nStyle=7\n");
    EXPECT_EQ(loadSettings(path, "/").Options.Style, ModernStyle);
    // Overwrites the same file, so path stays valid for the second load.
    dir.writeFile("s.ini", "[web]\nstyle=0\n");
    EXPECT_EQ(loadSettings(path, "/").Options.Style, ClassicStyle);
}

// An optional key: a default file has no SiteFolder line at all, and setting the folder adds one
// below Style.
TEST(SettingsSaveTest, TheSiteFolderIsWrittenAfterTheStyleOnlyOnceSetAndLoadsBack)
{
    StoredSettings settings = defaultSettings("/home/ann");
    settings.Options.Web.SiteFolder = "/srv/www/album";
    const std::string text = settingsFileText(settings);
    EXPECT_EQ(text.substr(text.find("[Web]")),
        "[Web]\nStyle=0\nSiteFolder=/srv/www/album\n\n[Formats]\nWEBP=0\nHEIC=0\nAVIF=0\n");

    ScratchDir dir;
    const std::string path = dir.writeFile("s.ini", text);
    EXPECT_EQ(loadSettings(path, "/").Options.Web, settings.Options.Web);

    // Set back to empty, a key the file holds stays in it, empty.
    settings.Options.Web.SiteFolder.clear();
    // This save merges into the file written above, which has the key. That is why the line stays
    // with an empty value, whereas settings saved from nothing with an empty folder would leave it
    // out.
    saveSettings(path, settings);
    const std::string saved = dir.read("s.ini");
    EXPECT_NE(saved.find("[Web]\nStyle=0\nSiteFolder=\n"), std::string::npos) << saved;
    EXPECT_EQ(loadSettings(path, "/").Options.Web.SiteFolder, "");
}

TEST(SettingsSaveTest, TheLargeSizeIsWrittenAfterTheThumbnailKeysOnlyOnceSetAndLoadsBack)
{
    StoredSettings settings = defaultSettings("/home/ann");
    // Zero counts as a set value, distinct from the untouched default, for which no LargeSize line
    // is written.
    settings.Options.Thumbnails.LargeSize = 0;
    const std::string text = settingsFileText(settings);
    // The neighbours on both sides are part of the search text, which pins the key to the end of
    // its section.
    EXPECT_NE(text.find("\nMaxPixels=100000000\nLargeSize=0\n\n[Web]\n"), std::string::npos) << text;

    ScratchDir dir;
    const std::string path = dir.writeFile("s.ini", text);
    EXPECT_EQ(loadSettings(path, "/").Options.Thumbnails, settings.Options.Thumbnails);
    // A value above the range is brought down to its maximum instead of being rejected.
    dir.writeFile("s.ini", "[Thumbnails]\nLargeSize=99999\n");
    EXPECT_EQ(loadSettings(path, "/").Options.Thumbnails.LargeSize, LargeSizeRange.Max);
}

TEST(SettingsSaveTest, LaterImageFormatsLiveInTheirOwnSectionAtTheEndAndLoadBack)
{
    ScratchDir dir;
    const std::string pictures = dir.makeDir("pics");
    StoredSettings settings = defaultSettings(pictures);
    settings.Options.WEBP = true;
    settings.Options.AVIF = true;
    const std::string text = settingsFileText(settings);
    const std::size_t formats = text.find("[Formats]");
    // Fatal on purpose: substr with npos as its start would throw.
    ASSERT_NE(formats, std::string::npos);
    EXPECT_EQ(text.substr(formats), "[Formats]\nWEBP=1\nHEIC=0\nAVIF=1\n");
    // Every section before it is as a file without the later formats has it.
    const std::string defaults = defaultFileText(pictures);
    EXPECT_EQ(text.substr(0, formats), defaults.substr(0, defaults.find("[Formats]")));

    saveSettings(dir.path("s.ini"), settings);
    EXPECT_EQ(loadSettings(dir.path("s.ini"), "/"), settings);
    // A file with just some of the keys: HEIC is read despite the lower case, JPG=0 overrides its
    // default of 1, and the absent WEBP and AVIF stay off.
    const std::string path = dir.writeFile("old.ini", "[formats]\nheic=1\n[Pictures]\nJPG=0\n");
    const GalleryOptions loaded = loadSettings(path, "/").Options;
    EXPECT_TRUE(loaded.HEIC);
    EXPECT_FALSE(loaded.WEBP || loaded.AVIF || loaded.JPG);
}

} // namespace
} // namespace lumigal
