#include <gtest/gtest.h>

#include "pasted_content.h"

namespace {

TEST(CleanPastedHtml, KeepsPlainFormattingOnly) {
    struct Case {
        std::string pasted;
        std::string cleaned;
    };
    const Case cases[] = {
        {"<p style=\"color:red\" onclick=\"steal()\">Hello <B>bold</B> <i>it</i></p>", "<p>Hello <b>bold</b> <i>it</i></p>"},
        {"a<script>alert(1)</script>b<SCRIPT type=x>c</SCRIPT >d", "abd"},
        {"<style>p{background:url(http://x/t.gif)}</style>text", "text"},
        {"<img src=\"http://tracker.example/p.gif\">x<img src=x onerror=alert(1)>", "x"},
        {"<iframe src=\"http://x\"><p>in</p></iframe>after", "after"},
        {"<a href=\"https://example.com/?a=1&amp;b=2\" target=_blank>link</a>",
         "<a href=\"https://example.com/?a=1&amp;b=2\">link</a>"},
        {"<a href=\"javascript:alert(1)\">x</a><a href='file:///etc/passwd'>y</a>", "<a>x</a><a>y</a>"},
        {"<a href=\"http://x/\"onmouseover=\"evil\">x</a>", "<a href=\"http://x/\">x</a>"},
        {"<table border=1><tr><td bgcolor=red>1</td></tr></table>", "<table><tr><td>1</td></tr></table>"},
        {"<html><head><title>T</title><meta http-equiv=refresh content=0></head><body>B</body></html>", "B"},
        {"<!-- c --><!DOCTYPE html><?xml x?>t", "t"},
        {"<o:p>office</o:p><font face=Arial>f</font>", "officef"},
        {"1 < 2 > 0 &amp; &lt;b&gt;", "1 &lt; 2 &gt; 0 &amp; &lt;b&gt;"},
        {"line<br/>next<hr size=3></br>", "line<br>next<hr>"},
        {"<svg><script>alert(1)</script></svg>ok", "ok"},
        {"<object data=x>never closed", ""},
        {"<p", "<p>"},
        {"<scriptx>kept</scriptx>", "kept"},
        {"<a href=\"http://x/\"\">q</a>", "<a href=\"http://x/\">q</a>"},
    };
    for (const Case& c : cases) EXPECT_EQ(postrel::CleanPastedHtml(c.pasted), c.cleaned) << c.pasted;
}

TEST(PlainTextAsHtml, EscapesAndKeepsLineBreaks) {
    EXPECT_EQ(postrel::PlainTextAsHtml("a<b> & c\r\nd\ne\r"), "a&lt;b&gt; &amp; c<br>d<br>e<br>");
    EXPECT_EQ(postrel::PlainTextAsHtml(""), "");
}

}  // namespace
