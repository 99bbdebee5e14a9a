<?php
// No feed or page names WordPress's version, which would tell anyone which known holes of it
// to try: the generator tag goes from every feed (RSS, Atom, RDF, the comments' feeds), from
// the page head and from the links' OPML. (The headers and WordPress's readme are the web
// server's part: router.php, production's nginx.)

defined( 'ABSPATH' ) || exit;

add_filter( 'the_generator', '__return_empty_string' );
