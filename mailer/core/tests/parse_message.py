"""Parses a mail message with Python's email package and writes what a mail reader would show.

parse_message.py MESSAGE OUT: OUT/structure holds one line per part (depth, content type, content
id, file name), OUT/subject the decoded subject, OUT/recipients one line per address of the To
and Cc headers (header, display name, address), OUT/html and OUT/plain the decoded texts, and
OUT/<content id> each embedded part's decoded bytes. Exits 1 when the message or one of those
headers has defects.
"""
import email
import email.policy
import os
import sys


def main():
    source, out = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    os.makedirs(out, exist_ok=True)
    lines = []
    defects = list(message.defects)

    def walk(part, depth):
        defects.extend(part.defects)
        cid = (part.get("Content-ID") or "").strip("<>")
        lines.append("%d\t%s\t%s\t%s" % (depth, part.get_content_type(), cid, part.get_filename() or ""))
        if part.is_multipart():
            for child in part.iter_parts():
                walk(child, depth + 1)
            return
        payload = part.get_payload(decode=True)
        if part.get_content_type() == "text/html":
            name = "html"
        elif part.get_content_type() == "text/plain":
            name = "plain"
        else:
            name = cid
        with open(os.path.join(out, name), "wb") as f:
            f.write(payload)

    walk(message, 0)
    with open(os.path.join(out, "structure"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(out, "subject"), "w", encoding="utf-8") as f:
        f.write(str(message["Subject"] or ""))
    recipients = []
    for name in ("To", "Cc"):
        header = message[name]
        if header is None:
            continue
        defects.extend(header.defects)
        for address in header.addresses:
            recipients.append("%s\t%s\t%s" % (name, address.display_name, address.addr_spec))
    with open(os.path.join(out, "recipients"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in recipients))
    if defects:
        print("defects:", defects)
        return 1
    return 0


sys.exit(main())
