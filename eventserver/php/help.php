<?php
// The command-line scripts' -h and --help: the script's opening comment on stdout, exit 0,
// nothing else done (as scripts/help.sh does for the shell scripts).

function ravok_answer_help( array $args ): void {
	if ( ! array_intersect( array_slice( $args, 1 ), array( '-h', '--help' ) ) ) {
		return;
	}
	$comment = array();
	foreach ( array_slice( file( $args[0] ), 1 ) as $line ) {
		if ( ! str_starts_with( $line, '//' ) ) {
			break;
		}
		$comment[] = preg_replace( '#^// ?#', '', $line );
	}
	echo implode( '', $comment );
	exit( 0 );
}
