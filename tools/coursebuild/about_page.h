#pragma once
// The about page's text, read from course/about.txt: a title, a line under
// it, and sections of paragraphs and list items in two columns.
//
//   title: About {{courseTitle}}
//   subtitle: {{courseLevel}}
//   [The course]            a section heading
//   A line is a paragraph.
//   - A list item.
//   [column]                the sections after it go in the right column
//
// {{courseTitle}} and {{courseLevel}} are filled in from course.txt; '#'
// starts a comment line.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/coursebuild/course_sources.h"

namespace cb {

struct AboutBlock {
    std::string text;
    bool item = false;  // a list item, drawn with a bullet
};

struct AboutSection {
    std::string heading;
    std::vector<AboutBlock> blocks;
};

struct AboutPage {
    std::filesystem::path file;
    std::string title, subtitle;
    std::vector<AboutSection> columns[2];
};

// Throws SourceError naming the file and line.
AboutPage readAboutPage(const std::filesystem::path& file, const Course& course);

}  // namespace cb
