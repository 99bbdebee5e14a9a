<?php
// Where a text stops being JSON: PHP's decoder says only that it is not, and a data file
// written by hand needs the place of the mistake. Follows RFC 8259's grammar.

// The byte offset of the first mistake, or null when the grammar finds none (the decoder's
// complaint is then about something else, such as the nesting depth).
function ravok_json_error_offset( string $text ): ?int {
	$scanner = new RavokJsonScanner( $text );
	return $scanner->mistake();
}

final class RavokJsonScanner {
	private int $at = 0;

	public function __construct( private string $text ) {}

	public function mistake(): ?int {
		// The text must be UTF-8 throughout: a broken sequence is a mistake where it starts.
		preg_match( '/^(?:[\x00-\x7F]++|[\xC2-\xDF][\x80-\xBF]|\xE0[\xA0-\xBF][\x80-\xBF]|[\xE1-\xEC\xEE\xEF][\x80-\xBF]{2}|\xED[\x80-\x9F][\x80-\xBF]|\xF0[\x90-\xBF][\x80-\xBF]{2}|[\xF1-\xF3][\x80-\xBF]{3}|\xF4[\x80-\x8F][\x80-\xBF]{2})*+/', $this->text, $valid );
		$broken = strlen( $valid[0] ) < strlen( $this->text ) ? strlen( $valid[0] ) : null;
		$found  = $this->value() && $this->blanks() === strlen( $this->text ) ? null : $this->at;
		return null === $found ? $broken : ( null === $broken ? $found : min( $found, $broken ) );
	}

	private function blanks(): int {
		$this->at += strspn( $this->text, " \t\r\n", $this->at );
		return $this->at;
	}

	private function next(): string {
		return $this->text[ $this->at ] ?? '';
	}

	private function value(): bool {
		$this->blanks();
		switch ( $this->next() ) {
			case '{':
				return $this->members( '}', true );
			case '[':
				return $this->members( ']', false );
			case '"':
				return $this->string();
		}
		foreach ( array( 'true', 'false', 'null' ) as $word ) {
			if ( substr( $this->text, $this->at, strlen( $word ) ) === $word ) {
				$this->at += strlen( $word );
				return true;
			}
		}
		if ( preg_match( '/\G-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?/', $this->text, $m, 0, $this->at ) ) {
			$this->at += strlen( $m[0] );
			return true;
		}
		return false;
	}

	// An object's members or an array's values, from the opening bracket to the closing one.
	private function members( string $close, bool $named ): bool {
		++$this->at;
		if ( $this->blanks() < strlen( $this->text ) && $this->next() === $close ) {
			++$this->at;
			return true;
		}
		while ( true ) {
			if ( $named ) {
				$this->blanks();
				if ( '"' !== $this->next() || ! $this->string() ) {
					return false;
				}
				$this->blanks();
				if ( ':' !== $this->next() ) {
					return false;
				}
				++$this->at;
			}
			if ( ! $this->value() ) {
				return false;
			}
			$this->blanks();
			$c = $this->next();
			++$this->at;
			if ( $c === $close ) {
				return true;
			}
			if ( ',' !== $c ) {
				--$this->at;
				return false;
			}
		}
	}

	private function string(): bool {
		if ( preg_match( '/\G"(?:[^"\\\\\x00-\x1F]++|\\\\["\\\\\/bfnrt]|\\\\u[0-9A-Fa-f]{4})*+"/', $this->text, $m, 0, $this->at ) ) {
			$this->at += strlen( $m[0] );
			return true;
		}
		// Point at the character that breaks the string, or at its end when it never closes.
		preg_match( '/\G"(?:[^"\\\\\x00-\x1F]++|\\\\["\\\\\/bfnrt]|\\\\u[0-9A-Fa-f]{4})*+/', $this->text, $m, 0, $this->at );
		$this->at += strlen( $m[0] );
		return false;
	}
}
