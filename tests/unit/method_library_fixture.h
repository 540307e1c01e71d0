/*
 * CollectionWith splices extra methods into the sample's XML as text, and WriteTestLibrary passes
 * the result through ReadCollection, BuildLibrary and WriteLibrary, so a test library is made by
 * the code under test and not by hand. RungMethods supplies the extras when a test names none, and
 * serves as a table of known lead heads too. Nothing is kept between calls but that constant
 * table.
 */
#pragma once
// A method library built, as the program folder gets it, from the sample of
// the published collection plus the methods a test rings.
#include <string>
#include <vector>

#include "methods/library_builder.h"
#include "tnv_test_util.h"

namespace tanvo::test {

struct ExtraMethod {
    std::string title;
    int stage;
    std::string notation;
    std::string leadHead;  // as the collection gives it
};

// Real methods of the collection that the detection and dialog tests ring.
inline const std::vector<ExtraMethod>& RungMethods()
{
    // The lead head must be the one that the notation gives, since BuildLibrary leaves out and
    // counts a method whose stated head differs.
    static const std::vector<ExtraMethod> m = {
        {"Plain Bob Minor", 6, "-16-16-16,12", "135264"},
        {"Plain Bob Major", 8, "-18-18-18-18,12", "13527486"},
        {"Plain Bob Doubles", 5, "5.1.5.1.5,125", "13524"},
        {"Grandsire Doubles", 5, "3,1.5.1.5.1", "12534"},
        {"Grandsire Triples", 7, "3,1.7.1.7.1.7.1", "1253746"},
        {"Stedman Triples", 7, "3.1.7.3.1.3,1", "6347251"},
        {"Cambridge Surprise Minor", 6, "-36-14-12-36-14-56,12", "156342"},
        {"Cambridge Surprise Major", 8, "-38-14-1258-36-14-58-16-78,12", "15738264"},
        {"Yorkshire Surprise Major", 8, "-38-14-58-16-12-38-14-78,12", "15738264"},
        {"Kent Treble Bob Major", 8, "34-34.18-12-18-12-18-12-18,18", "14263857"},
        {"Double Norwich Court Bob Major", 8, "-14-36-58-18,18", "18674523"},
        {"St Hilda's Place Doubles", 5, "5.1.5.1.5,145", "12354"},
        {"Single St Hilda's Bob Minor", 6, "-16-16-16,14", "123564"},
        {"Union Triples", 7, "3.1.7.1.7.1.7.1.7.1.7.1.5.1", "1256734"},
        {"Single Surrey Bob Triples", 7, "3.1.7.1.7.1.7,1", "1752634"},
        {"Holy Orders Bob Triples", 7, "7.1.7.1.7.1.7.1.7.1.7.1.3.123", "1352746"},
        {"Erin Triples", 7, "7,3.1.3", "2416375"},
        {"Plain Bob Triples", 7, "7.1.7.1.7.1.7,127", "1352746"},
    };
    return m;
}

inline std::string SampleCollectionXml() { return FileText(std::string(TANVO_FIXTURES) + "/cccbr-methods-sample.xml"); }

// The sample collection with the methods added, each in a set of its own.
inline std::string CollectionWith(const std::vector<ExtraMethod>& extra)
{
    std::string xml = SampleCollectionXml();
    std::string sets;
    int id = 90000;
    for (const ExtraMethod& m : extra) {
        std::string title = m.title;
        // The step of 5 jumps over the inserted entity; otherwise its own ampersand would be found
        // again and the loop would never end. No other character is escaped, so a title must not
        // hold an opening angle bracket.
        for (size_t i = 0; (i = title.find('&', i)) != std::string::npos; i += 5) title.replace(i, 1, "&amp;");
        // Drops the stage word: Plain Bob Minor gives Plain Bob. With no blank in the title, rfind
        // gives npos and the whole title is the name.
        const std::string name = title.substr(0, title.rfind(' '));
        sets += "  <methodSet>\n    <properties><stage>" + std::to_string(m.stage) +
                "</stage></properties>\n    <method id=\"m" + std::to_string(id++) + "\">\n      <title>" + title +
                "</title>\n      <name>" + name + "</name>\n      <notation>" + m.notation + "</notation>\n      <leadHead>" +
                m.leadHead + "</leadHead>\n    </method>\n  </methodSet>\n";
    }
    // The last closing tag is the root's, so the new sets go in after the sample's own.
    xml.insert(xml.rfind("</collection>"), sets);
    return xml;
}

inline void WriteTestLibrary(const std::string& folder, const std::vector<ExtraMethod>& extra = RungMethods())
{
    WriteLibrary(BuildLibrary(ReadCollection(CollectionWith(extra))), folder);
}

}  // namespace tanvo::test
