/*
 * Tests the XML document class, which keeps a text and an index of element records over it, and
 * the writer that appends to such a document. Many tests edit or build a document and then check
 * two things: the exact text, and the index, which a helper compares with that of a fresh parse.
 * Edits act on a current element and a current child, so the order of find, enter and append calls
 * decides where a new element lands. Other tests feed broken or very long input and check the
 * repaired tree, the reported faults and the limits.
 */
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tree as "a(b,c)", each element written by name; a "!" marks one without end tag.
std::string Shape(const CXmlDoc& doc, XmlPos first)
{
    // Position 0 means no element, so it ends the sibling list. An a that holds an unended b gives
    // a(b!).
    std::string out;
    for (XmlPos p = first; p != 0; p = doc.GetRecord(p)->nNextSibling) {
        if (!out.empty())
            out += ',';
        out += doc.GetTagNameAt(p);
        if (doc.GetRecord(p)->nFlags & XER_NO_END_TAG)
            out += '!';
        if (doc.GetRecord(p)->nFirstChild)
            out += "(" + Shape(doc, doc.GetRecord(p)->nFirstChild) + ")";
    }
    return out;
}

std::string Shape(const CXmlDoc& doc)
{
    return Shape(doc, doc.GetRoot());
}

// The index of an edited document must be exactly the index a fresh parse of its text builds.
void ExpectIndexMatchesText(const CXmlDoc& doc)
{
    // Positions may be numbered differently in the two documents, so both trees are walked side by
    // side and only the fields are compared.
    CXmlDoc fresh(doc.GetDocText());
    ASSERT_EQ(doc.GetRecord(0)->nLength, doc.GetDocText().size());
    std::function<void(XmlPos, XmlPos)> compare = [&](XmlPos a, XmlPos b) {
        // Runs while either side has an element left, so a surplus sibling on one side fails in
        // the two checks below before its missing partner is looked up.
        for (; a != 0 || b != 0; a = doc.GetRecord(a)->nNextSibling, b = fresh.GetRecord(b)->nNextSibling) {
            ASSERT_NE(a, 0u);
            ASSERT_NE(b, 0u);
            const CXmlElemRecord& x = *doc.GetRecord(a);
            const CXmlElemRecord& y = *fresh.GetRecord(b);
            EXPECT_EQ(x.nStart, y.nStart) << doc.GetTagNameAt(a);
            EXPECT_EQ(x.nLength, y.nLength) << doc.GetTagNameAt(a);
            EXPECT_EQ(x.nStartTagLen, y.nStartTagLen) << doc.GetTagNameAt(a);
            EXPECT_EQ(x.nEndTagLen, y.nEndTagLen) << doc.GetTagNameAt(a);
            EXPECT_EQ(x.nLevel, y.nLevel) << doc.GetTagNameAt(a);
            if (x.nFirstChild) { // the first child's previous link names the last child
                EXPECT_EQ(doc.GetRecord(doc.GetRecord(x.nFirstChild)->nPrevSibling)->nNextSibling, 0u);
            }
            compare(x.nFirstChild, y.nFirstChild);
        }
    };
    compare(doc.GetRoot(), fresh.GetRoot());
}

bool HasResult(const CXmlDoc& doc, const std::string& word)
{
    return doc.GetResult().find("<" + word) != std::string::npos;
}

} // namespace

TEST(XmlDoc, BuildsEachElementOnItsOwnLine)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.AppendElem("A"));
    ASSERT_TRUE(doc.AppendChildElem("B"));
    EXPECT_EQ(doc.GetDocText(), "<A>\r\n<B/>\r\n</A>\r\n");
    ExpectIndexMatchesText(doc);

    CXmlDoc project("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    ASSERT_TRUE(project.AppendElem("VMP"));
    // AppendElem makes the new element current, so the attributes go to VMP until EnterElem moves
    // down one level.
    project.SetAttrInt("ShowASCII", 0);
    project.SetAttrInt("Port", 502);
    project.EnterElem();
    project.AppendElem("Driver");
    project.SetAttr("Name", "D\"1");
    // A child is added under Driver while Driver stays the current element, so Vars becomes its
    // sibling.
    project.AppendChildElem("Channels");
    project.AppendElem("Vars");
    project.AppendElem("script");
    project.AppendChildElem("js", "var a = 1 < 2 && b;");
    EXPECT_EQ(project.GetDocText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<VMP ShowASCII=\"0\" Port=\"502\">\r\n"
              "<Driver Name=\"D&quot;1\">\r\n<Channels/>\r\n</Driver>\r\n"
              "<Vars/>\r\n"
              "<script>\r\n<js>var a = 1 &lt; 2 &amp;&amp; b;</js>\r\n</script>\r\n"
              "</VMP>\r\n");
    ExpectIndexMatchesText(project);
    EXPECT_TRUE(CXmlDoc(project.GetDocText()).IsWellFormed());
}

// The appending writer makes the same text as the editing operations, and the index a parse
// of that text builds; afterwards the document is read and edited as usual.
TEST(XmlDoc, WriterAppendsWhatEditingBuilds)
{
    const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    CXmlDoc edited(declaration);
    edited.AppendElem("VMP");
    edited.SetAttrInt("Port", -502);
    edited.SetAttr("Name", "a<b>&\"c'");
    edited.EnterElem();
    edited.AppendElem("Driver");
    edited.AppendChildElem("Channels");
    edited.AppendElem("Vars");
    edited.AppendElem("script");
    edited.EnterElem();
    edited.AppendElem("js", "x < \"y\" && z\r\n");
    edited.AppendElem("empty");

    CXmlDoc written(declaration);
    {
        // The inner block matters: the elements still open are closed by the writer's destructor,
        // and the text is complete only after it.
        CXmlWriter out(written);
        ASSERT_TRUE(out.StartElem("VMP"));
        ASSERT_TRUE(out.AttrInt("Port", -502));
        ASSERT_TRUE(out.Attr("Name", "a<b>&\"c'"));
        out.StartElem("Driver");
        out.StartElem("Channels");
        out.EndElem();
        EXPECT_FALSE(out.Attr("Late", "1")); // the start tag is closed by its first child
        out.EndElem();
        out.StartElem("Vars");
        out.EndElem();
        out.StartElem("script");
        out.StartElem("js");
        ASSERT_TRUE(out.Text("x < \"y\" && z\r\n"));
        EXPECT_FALSE(out.StartElem("inner")); // no child beside text
        EXPECT_FALSE(out.Text("again"));
        out.EndElem();
        out.StartElem("empty");
        // An empty text is accepted and leaves the element as if no text had been given, as the
        // comparison below shows. The two refused calls after it must leave no trace either.
        EXPECT_TRUE(out.Text(""));
        EXPECT_FALSE(out.StartElem("bad name"));
        EXPECT_FALSE(out.Attr("bad=", "1"));
        // The destructor closes "empty", "script" and "VMP".
    }
    EXPECT_EQ(written.GetDocText(), edited.GetDocText());
    ExpectIndexMatchesText(written);
    EXPECT_EQ(Shape(written), "VMP(Driver(Channels),Vars,script(js,empty))");

    ASSERT_TRUE(written.FindNextElem("VMP"));
    EXPECT_EQ(written.GetAttr("Name"), "a<b>&\"c'");
    written.EnterElem();
    ASSERT_TRUE(written.FindNextElem("script"));
    ASSERT_TRUE(written.FindChild("js"));
    // The stored text ends in a line break, but reading drops it.
    EXPECT_EQ(written.GetChildText(), "x < \"y\" && z");
    ASSERT_TRUE(written.SetChildAttr("language", "javascript"));
    ASSERT_TRUE(written.AppendElem("tail"));
    ExpectIndexMatchesText(written);
}

TEST(XmlDoc, EditsInTheMiddleKeepTheIndexRight)
{
    CXmlDoc doc("<r>\r\n<a x='1'>\r\n<a1/>\r\n</a>\r\n<b>text</b>\r\n<c/>\r\n</r>\r\n");
    ASSERT_TRUE(doc.FindNextElem("r"));
    ASSERT_TRUE(doc.FindChild("a"));
    // The position names a record, not a place in the text, so it stays valid while the edits
    // below move the text around.
    const XmlPos a = doc.GetChildPos();

    // An attribute of an element with children and later siblings.
    ASSERT_TRUE(doc.SetAttrAt(a, "x", "longer value"));
    // The value grew from 1 to 12 bytes, so a1, b, c and the end tags behind it shift by 11, and
    // the lengths of a and r grow with them.
    ExpectIndexMatchesText(doc);
    ASSERT_TRUE(doc.SetAttrAt(a, "y", "\xE2\x82\xAC"));
    ExpectIndexMatchesText(doc);
    EXPECT_EQ(doc.GetAttrAt(a, "x"), "longer value");

    // A new element after a sibling that is not the last, then before the first.
    doc.EnterElem();
    // EnterElem turns the current child into the current element, so the next append goes right
    // behind a and not to the end.
    ASSERT_EQ(doc.GetPos(), a);
    ASSERT_TRUE(doc.AppendElem("a2"));
    ExpectIndexMatchesText(doc);
    // A new first child has to take over the link to the last child from a.
    ASSERT_TRUE(doc.InsertElem(doc.GetParentPos(), a, "first", {}, XIF_BEFORE) != 0);
    ExpectIndexMatchesText(doc);
    EXPECT_EQ(Shape(doc), "r(first,a(a1),a2,b,c)");

    // Text replaced, added to an empty element, and a child for an element that had none.
    ASSERT_TRUE(doc.FindNextElem("b"));
    ASSERT_TRUE(doc.SetText("other & more"));
    ASSERT_TRUE(doc.FindNextElem("c"));
    // An empty tag has to be opened up into a start tag and an end tag before it can hold the x.
    ASSERT_TRUE(doc.SetText("x"));
    ASSERT_TRUE(doc.AppendChildElem("d")); // after its text, before its end tag
    ExpectIndexMatchesText(doc);
    EXPECT_TRUE(CXmlDoc(doc.GetDocText()).IsWellFormed()) << doc.GetDocText();
}

TEST(XmlDoc, AttributesAreSetOnceAndEscaped)
{
    CXmlDoc doc("<a b='x &amp; y' c=plain/>");
    ASSERT_TRUE(doc.FindNextElem());
    EXPECT_EQ(doc.GetAttr("b"), "x & y");
    EXPECT_EQ(doc.GetAttr("c"), "plain");
    EXPECT_EQ(doc.GetAttr("B"), ""); // names compare exactly
    ASSERT_TRUE(doc.SetAttr("b", "1"));
    ASSERT_TRUE(doc.SetAttr("b", "say \"hi\" & 'bye' <now>"));
    ASSERT_TRUE(doc.SetAttr("c", "2"));
    EXPECT_EQ(doc.GetDocText(), "<a b=\"say &quot;hi&quot; &amp; &apos;bye&apos; &lt;now&gt;\" c=\"2\"/>");
    EXPECT_EQ(doc.GetAttr("b"), "say \"hi\" & 'bye' <now>");
    ExpectIndexMatchesText(doc);

    // A new attribute lands behind the last one, whatever ends the tag.
    for (const char* xml : {"<a/>", "<a />", "<a b=x/>", "<a b=x>t</a>", "<a / >", "<a b='1'\r\n>t</a>", "<a bk=2/>"}) {
        CXmlDoc one(xml);
        ASSERT_TRUE(one.FindNextElem()) << xml;
        // Read before the edit so that the later comparison needs no expected value; where there
        // is no b, it has to stay empty.
        const std::string before = one.GetAttr("b");
        ASSERT_TRUE(one.SetAttr("k", "1")) << xml;
        CXmlDoc back(one.GetDocText());
        ASSERT_TRUE(back.FindNextElem()) << one.GetDocText();
        EXPECT_EQ(back.GetAttr("k"), "1") << one.GetDocText();
        EXPECT_EQ(back.GetAttr("b"), before) << one.GetDocText();
        ExpectIndexMatchesText(one);
    }
}

// A freshly built element takes names that contain one another, a name set again replaces its
// value, and the attributes read at once are those read one by one (the first of a name wins).
TEST(XmlDoc, BuiltAttributesAndAttributesReadAtOnce)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.AppendElem("Tag"));
    // ID is set twice, and D, ID and Address are each the end of another name, so a plain text
    // search would hit the wrong attribute.
    for (const char* name : {"ID", "ItemID", "Address", "SubAddress", "ID", "D"})
        ASSERT_TRUE(doc.SetAttr(name, std::string(name) + "v"));
    ASSERT_TRUE(doc.SetAttr("ItemID", "x"));
    ASSERT_TRUE(doc.SetAttrInt("Last", -12));
    ASSERT_TRUE(doc.AppendChildElem("Conversion"));
    // Tag is still the current element, but a child now follows its start tag, so this edit has to
    // move the text behind it.
    ASSERT_TRUE(doc.SetAttr("ID", "y"));
    ASSERT_TRUE(doc.SetAttr("After", "z"));
    EXPECT_EQ(doc.GetDocText(),
              "<Tag ID=\"y\" ItemID=\"x\" Address=\"Addressv\" SubAddress=\"SubAddressv\" D=\"Dv\" "
              "Last=\"-12\" After=\"z\">\r\n<Conversion/>\r\n</Tag>\r\n");
    ExpectIndexMatchesText(doc);

    for (const char* xml : {"<a b='1 &amp; 2' c=plain b=\"second\" d/>", "<a B=1 c='2'>t</a>", "<a b=1 b=2 c>t</a>"}) {
        for (int flags : {0, XDF_IGNORECASE}) {
            CXmlDoc one;
            one.SetDocFlags(flags);
            one.SetDocText(xml);
            // Clears all three positions so that the search starts at the top.
            one.SetPositions(0, 0, 0);
            ASSERT_TRUE(one.FindNextElem()) << xml;
            const CXmlAttrReader attrs = one.GetAttrs();
            for (const char* name : {"b", "B", "c", "d", "e", ""})
                EXPECT_EQ(attrs.Get(name), one.GetAttr(name)) << xml << " " << name << " " << flags;
        }
    }
}

TEST(XmlDoc, TextReadingAndSetting)
{
    // CDATA joins the text around it, a child element makes the text empty, and only one of the
    // blanks around a comment is left, while leading ones stay. Names like AMP are matched without
    // regard to case, 65 and hex 41 are both A, and an unknown name stays as written.
    struct Case {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<a>x<![CDATA[<y]]></a>", "x<y"},
        {"<a>x<b/></a>", ""},
        {"<a>\r\n\r\n</a>", ""},
        {"<a/>", ""},
        {"<a>  x <!-- c --> y</a>", "  x y"},
        {"<a>&AMP;&#65;&#x41;&bogus;</a>", "&AA&bogus;"},
        {"<a>\xF0\x9F\x98\x80 &#x1F600;</a>", "\xF0\x9F\x98\x80 \xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        CXmlDoc doc(c.xml);
        ASSERT_TRUE(doc.FindNextElem()) << c.xml;
        EXPECT_EQ(doc.GetText(), c.text) << c.xml;
    }

    CXmlDoc doc("<a><b/></a>");
    doc.FindNextElem();
    EXPECT_FALSE(doc.SetText("no")); // it has a child element
    doc.FindChild();
    EXPECT_TRUE(doc.SetTextAt(doc.GetChildPos(), "1 < 2"));
    EXPECT_EQ(doc.GetDocText(), "<a><b>1 &lt; 2</b></a>");
    // CDATA cannot contain its own end mark, so the text is cut inside it: the first section holds
    // a]] and the second >b.
    EXPECT_TRUE(doc.SetTextAt(doc.GetChildPos(), "a]]>b", XIF_CDATA));
    EXPECT_EQ(doc.GetDocText(), "<a><b><![CDATA[a]]]]><![CDATA[>b]]></b></a>");
    EXPECT_EQ(doc.GetTextAt(doc.GetChildPos()), "a]]>b");
    ExpectIndexMatchesText(doc);
}

// Element text escapes the ampersand and both angle brackets, and nothing else, on every road
// that writes it: building, setting, the appending writer and the escaping function itself.
TEST(XmlDoc, ElementTextEscapesBothAngleBracketsAndTheAmpersandOnly)
{
    const char* text = "a > b &\tc < d \"q\" 'x' ]]>";
    // The tab and both kinds of quotes stay; escaping the closing bracket also breaks up the ]]>
    // in the text, which XML forbids there.
    const std::string escaped = "a &gt; b &amp;\tc &lt; d \"q\" 'x' ]]&gt;";
    EXPECT_EQ(CXmlDoc::EscapeText(text), escaped);
    EXPECT_EQ(CXmlDoc::EscapeText(">", XIF_ATTRIBUTE), "&gt;");

    CXmlDoc built;
    ASSERT_TRUE(built.AppendElem("t", text));
    EXPECT_EQ(built.GetDocText(), "<t>" + escaped + "</t>\r\n");

    CXmlDoc set("<t/>");
    ASSERT_TRUE(set.FindNextElem("t"));
    ASSERT_TRUE(set.SetText(text));
    EXPECT_EQ(set.GetDocText(), "<t>" + escaped + "</t>");

    CXmlDoc written;
    {
        CXmlWriter out(written);
        ASSERT_TRUE(out.StartElem("t"));
        ASSERT_TRUE(out.Text(text));
    }
    EXPECT_EQ(written.GetDocText(), built.GetDocText());

    for (CXmlDoc* doc : {&built, &set, &written}) {
        CXmlDoc reread(doc->GetDocText());
        ASSERT_TRUE(reread.FindNextElem("t"));
        EXPECT_EQ(reread.GetText(), text) << doc->GetDocText();
    }
}

TEST(XmlDoc, UnescapesReferences)
{
    // A reference that cannot be decoded stays as it is: zero, values above 0x10FFFF (1114112 is
    // 0x110000), surrogates (55296 is 0xD800), unknown names and a missing semicolon. Amp and QUOT
    // ignore case, but Agrave and agrave are two different letters.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&Amp;&QUOT;", "&\""},
        {"&#65;&#x41;&#X41;", "AAA"},
        {"&#0;", "&#0;"},
        {"&#x110000;&#1114112;", "&#x110000;&#1114112;"},  // beyond Unicode
        {"&#xD800;&#55296;&#xDFFF;", "&#xD800;&#55296;&#xDFFF;"}, // lone surrogates
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&Agrave;&agrave;&euro;&nbsp;", "\xC3\x80\xC3\xA0\xE2\x82\xAC\xC2\xA0"},
        {"&nosuch; &amp &;", "&nosuch; &amp &;"},
        {"&#12345678901;", "&#12345678901;"}, // more than 9 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXmlDoc::UnescapeText(c.in), c.out) << c.in;
    const std::string nasty = "a]]>b]]]>c<&>\"'";
    CXmlDoc doc;
    doc.AppendElem("t", nasty, XIF_CDATA);
    doc.AppendElem("u", nasty);
    doc.SetAttr("v", nasty);
    CXmlDoc back(doc.GetDocText());
    back.FindNextElem("t");
    EXPECT_EQ(back.GetText(), nasty);
    back.FindNextElem("u");
    EXPECT_EQ(back.GetText(), nasty);
    EXPECT_EQ(back.GetAttr("v"), nasty);
}

TEST(XmlDoc, RepairsBrokenInput)
{
    // An element without its end tag keeps no children: they move up to its parent and become its
    // next siblings. So in the second case c and d end up beside b, under a. In the fourth, both
    // tags are unended, and b moves up to the top level beside a. A tag whose quote is not closed
    // is dropped and parsing resumes inside it, which is how c is still found.
    struct Case {
        const char* xml;
        const char* shape;
        const char* result; // one word the result text must hold ("" for a well-formed text)
    } cases[] = {
        {"<a><b></a>", "a(b!)", "unended_start_tag"},
        {"<a><b><c/><d></a>", "a(b!,c,d!)", "unended_start_tag"},
        {"<a></b></a>", "a", "lone_end_tag"},
        {"<a><b>", "a!,b!", "root_has_sibling"},
        {"", "", "no_root_element"},
        {"<a/><b/>", "a,b", "root_has_sibling"},
        {"<a x=1 y=two/>", "a", ""},
        {"<a x='>/'>t</a>", "a", ""},
        {"<a>< b</a>", "a", "first_tag_syntax"},
        {"<a><!x></a>", "a", "exclamation_tag_syntax"},
        {"<a><!-x></a>", "a", "comment_tag_syntax"},
        {"<a><![CDAT[x]]></a>", "a", "cdata_section_syntax"},
        {"<!DOCX><a/>", "a", "doctype_tag_syntax"},
        {"<a><!-- x", "a!", "unterminated_tag_syntax"},
        {"<a b='x <c/>", "c", "unterminated_tag_syntax"},
        {"<a></a", "a!", "unterminated_tag_syntax"},
        {"<!DOCTYPE a [<!ENTITY x '>'>]><?xml-stylesheet x?><a><!-- > --></a>", "a", ""},
        {"<a><b><c></c></a>", "a(b!,c)", "unended_start_tag"},
    };
    for (const Case& c : cases) {
        CXmlDoc doc;
        const bool wellFormed = doc.SetDocText(c.xml);
        EXPECT_EQ(wellFormed, *c.result == '\0') << c.xml << " " << doc.GetResult();
        EXPECT_EQ(Shape(doc), c.shape) << c.xml;
        if (*c.result) {
            EXPECT_TRUE(HasResult(doc, c.result)) << c.xml << " " << doc.GetResult();
        }
        // Levels follow the repaired tree.
        for (XmlPos p = 1; p < doc.GetRecordCount(); ++p) {
            // Position 0 stands for no parent, so the top level is 0. An element moved up has to
            // have its level lowered as well.
            const CXmlElemRecord& r = *doc.GetRecord(p);
            EXPECT_EQ(r.nLevel, r.nParent ? doc.GetRecord(r.nParent)->nLevel + 1 : 0u) << c.xml;
        }
    }
}

TEST(XmlDoc, NavigationMovesOnlyWhenItFinds)
{
    CXmlDoc doc("<r><t n='1'/><g/><t n='2'><x/></t></r>");
    EXPECT_FALSE(doc.LeaveElem());
    ASSERT_TRUE(doc.FindChild("t")); // finds the root first
    EXPECT_EQ(doc.GetChildAttr("n"), "1");
    ASSERT_TRUE(doc.FindChild("t"));
    EXPECT_EQ(doc.GetChildAttr("n"), "2");
    const XmlPos second = doc.GetChildPos();
    EXPECT_FALSE(doc.FindChild("t"));
    EXPECT_EQ(doc.GetChildPos(), second);
    ASSERT_TRUE(doc.EnterElem());
    EXPECT_EQ(doc.GetPos(), second);
    EXPECT_TRUE(doc.FindChild("x"));
    EXPECT_FALSE(doc.FindNextElem("t"));
    EXPECT_EQ(doc.GetPos(), second);
    // Leaving restores the parent as the current element and the one just left as its current
    // child, so a search can go on from there.
    ASSERT_TRUE(doc.LeaveElem());
    EXPECT_EQ(doc.GetTagName(), "r");
    EXPECT_EQ(doc.GetChildPos(), second);

    CXmlDoc empty("");
    EXPECT_FALSE(empty.FindNextElem());
    EXPECT_FALSE(empty.FindChild());
    EXPECT_FALSE(empty.SetAttr("a", "b"));
    empty.SetPositions(99, 98, 97); // positions that do not exist are none
    EXPECT_FALSE(empty.AppendChildElem("x"));
}

TEST(XmlDoc, RefusesNamesThatWouldBreakTheMarkup)
{
    CXmlDoc doc("<a/>");
    doc.FindNextElem();
    // Each name would end the tag early, split it or start a value, or is not a valid XML name, as
    // with the leading digit.
    for (const char* name : {"", "b><c", "b c", "1b", "b=\"", "b/"}) {
        EXPECT_FALSE(doc.AppendChildElem(name)) << name;
        EXPECT_FALSE(doc.SetAttr(name, "v")) << name;
    }
    // Text needs an end tag, so the two requests contradict each other.
    EXPECT_FALSE(doc.AppendElem("n", "text", XIF_NO_END_TAG));
    EXPECT_EQ(doc.GetDocText(), "<a/>");
}

TEST(XmlDoc, NonAsciiNamesAndText)
{
    // The literal is split before the e, as a hex escape takes in every hex digit that follows.
    const std::string name = "Gr\xC3\xB6\xC3\x9F" "e";           // Größe
    const std::string value = "\xE6\xB8\xA9\xE5\xBA\xA6 \xF0\x9F\x98\x80"; // 温度 😀
    CXmlDoc doc;
    doc.AppendElem(name, value);
    doc.SetAttr(name, value);
    CXmlDoc back(doc.GetDocText());
    ASSERT_TRUE(back.FindNextElem(name));
    EXPECT_EQ(back.GetAttr(name), value);
    EXPECT_EQ(back.GetText(), value);
    ExpectIndexMatchesText(doc);
}

TEST(XmlDoc, LongTagsDoNotOverflowTheIndex)
{
    // 5 << 20 is 5242880, above the 4194303 that 22 bits can hold, and 3000 is above the 1023 of
    // 10 bits.
    const std::string big(5u << 20, 'v');    // a start tag beyond 22 bits of length
    const std::string name(3000, 'n');       // an end tag beyond 10 bits
    const std::string text = "<r><" + name + " a=\"" + big + "\">x</" + name + "><z/></r>";
    CXmlDoc doc(text);
    ASSERT_TRUE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindChild(name));
    const CXmlElemRecord& r = *doc.GetRecord(doc.GetChildPos());
    // The 7 are the two angle brackets, the blank, the attribute name, the equals sign and two
    // quotes.
    EXPECT_EQ(r.nStartTagLen, name.size() + big.size() + 7);
    EXPECT_EQ(r.nEndTagLen, name.size() + 3);
    EXPECT_EQ(doc.GetChildAttr("a").size(), big.size());
    EXPECT_EQ(doc.GetChildText(), "x");
    ASSERT_TRUE(doc.FindChild("z"));
    ASSERT_TRUE(doc.SetChildAttr("k", "1"));
    ExpectIndexMatchesText(doc);
}

TEST(XmlDoc, HostileInputEndsWithoutRescanning)
{
    // Each of these would cost a full rescan of the rest of the text per construct if failures
    // were not remembered; they must parse in one pass.
    std::string deep, lone, quotes, comments, doctypes;
    for (int i = 0; i < 100000; ++i) {
        deep += "<e>";
        lone += "</x>";
        // The closing bracket stands inside quotes, so each of these tags stays open and looks for
        // its end in the rest of the text.
        quotes += "<a b=\">\" ";
        comments += "<!--";
        doctypes += "<!DOCTYPE x>";
    }
    CXmlDoc doc;
    EXPECT_FALSE(doc.SetDocText(deep + lone));
    // One record for each opening tag and record 0; the lone end tags create none.
    EXPECT_EQ(doc.GetRecordCount(), 100001u);
    EXPECT_EQ(doc.GetRecord(doc.GetRecordCount() - 1)->nLevel, 0u); // all moved up to the top level
    EXPECT_FALSE(doc.SetDocText(quotes));
    EXPECT_FALSE(doc.SetDocText(comments));
    EXPECT_FALSE(doc.SetDocText(doctypes + "<!DOCTYPE"));
    // The report has a bounded size, so a text with thousands of faults does not make it grow with
    // each one.
    EXPECT_LT(doc.GetResult().size(), 1100u);
}

TEST(XmlDoc, FindsTheDeclaredEncoding)
{
    // The encoding comes from the XML declaration, or from a meta element inside the head of a
    // document that begins with html, written in either case. A meta after the head, or html
    // inside body, gives an empty answer.
    struct Case {
        const char* text;
        const char* encoding;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"gb2312\"?><a/>", "gb2312"},
        {"<?xml version='1.0'?><a/>", ""},
        {"<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
         "windows-1251"},
        {"<HTML><HEAD><META HTTP-EQUIV='content-type' CONTENT='text/html;charset=koi8-r'></HEAD>", "koi8-r"},
        {"<html><head></head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", ""},
        {"<body><html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", ""},
        {"<a/>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXmlDoc::FindDeclaredEncoding(c.text), c.encoding) << c.text;
}
